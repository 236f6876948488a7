// Defines the engine's two heap functions for the programs that name this
// seam.
#include "EngineMemoryCounters.h"

#include <cstddef>
#include <cstdlib>

#include "engine/memory/EngineMemory.h"

namespace {
// Zero matches no request, because the count is raised before it is compared.
int failingAllocation = 0;
int allocationsRequested = 0;
int blocksLive = 0;
size_t bytesLive = 0;
size_t bytesPeak = 0;

// Each block carries its size in front, kept to the heap's own alignment.
constexpr size_t Header = alignof(std::max_align_t) > sizeof(size_t) ? alignof(std::max_align_t)
                                                                      : sizeof(size_t);
}  // namespace

// Equality, not "at least", lets the requests after the chosen one succeed.
bool AllocationFailsNow() {
  ++allocationsRequested;
  return allocationsRequested == failingAllocation;
}

void* EngineAllocate(uint64_t count, size_t elementSize) {
  if (AllocationFailsNow()) return nullptr;
  size_t bytes = 0;
  // The second test keeps bytes + Header from wrapping round to a small block.
  if (!EngineAllocationBytes(count, elementSize, &bytes) || bytes > SIZE_MAX - Header)
    return nullptr;
  auto* block = static_cast<unsigned char*>(std::malloc(bytes + Header));
  if (block == nullptr) return nullptr;
  *reinterpret_cast<size_t*>(block) = bytes;
  ++blocksLive;
  bytesLive += bytes;
  if (bytesLive > bytesPeak) bytesPeak = bytesLive;
  // With a Header of 16, a request for 100 bytes takes 116 and the caller gets the address 16
  // bytes in; EngineFree steps back by the same amount.
  return block + Header;
}

void EngineFree(void* block) {
  if (block == nullptr) return;
  unsigned char* start = static_cast<unsigned char*>(block) - Header;
  --blocksLive;
  // The size has to be read before the block is freed.
  bytesLive -= *reinterpret_cast<size_t*>(start);
  std::free(start);
}

void ResetEngineBytesPeak() { bytesPeak = bytesLive; }

size_t EngineBytesPeak() { return bytesPeak; }

void FailEngineAllocation(int failAt) {
  // Restarting the count makes failAt relative to this call.
  failingAllocation = failAt;
  allocationsRequested = 0;
}

int EngineAllocationsRequested() { return allocationsRequested; }

int EngineBlocksLive() { return blocksLive; }
