/*
 * Wraps malloc and free with an overflow check on the size and with counters that let a chosen
 * request fail and leaked blocks show.
 */
#include "engine/EngineMemory.h"

#include <cstdlib>

namespace {
int failingAllocation = 0;
int allocationsRequested = 0;
int blocksLive = 0;
}  // namespace

bool EngineAllocationBytes(uint64_t count, size_t elementSize, size_t* bytes) {
  // Stay below PTRDIFF_MAX so that pointer differences over a block are defined.
  const uint64_t limit = uint64_t(PTRDIFF_MAX) < uint64_t(SIZE_MAX) ? uint64_t(PTRDIFF_MAX)
                                                                    : uint64_t(SIZE_MAX);
  // Dividing the limit keeps the test itself from wrapping: with 4-byte elements and a 32-bit
  // limit of 2147483647, at most 536870911 pass.
  if (elementSize == 0 || count == 0 || count > limit / elementSize) return false;
  *bytes = size_t(count * elementSize);
  return true;
}

void* EngineAllocate(uint64_t count, size_t elementSize) {
  // Counted before the test, so numbering starts at 1 and a failingAllocation of 0 matches
  // nothing.
  ++allocationsRequested;
  if (allocationsRequested == failingAllocation) return nullptr;
  size_t bytes = 0;
  if (!EngineAllocationBytes(count, elementSize, &bytes)) return nullptr;
  void* block = std::malloc(bytes);
  if (block != nullptr) ++blocksLive;
  return block;
}

void EngineFree(void* block) {
  if (block == nullptr) return;
  --blocksLive;
  std::free(block);
}

void FailEngineAllocation(int failAt) {
  failingAllocation = failAt;
  allocationsRequested = 0;
}

int EngineAllocationsRequested() { return allocationsRequested; }

int EngineBlocksLive() { return blocksLive; }
