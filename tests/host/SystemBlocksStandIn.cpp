// System blocks from the C heap for native builds, each with its size, in a
// registry so that a host's memory is never taken for one of them. What the
// system would say of a host's memory, AddressSanitizer's shadow says here
// where the build has it; without it all memory is taken to be there.
#include <cstdlib>
#include <map>

#if defined(__SANITIZE_ADDRESS__)
#define SPECTRAVELLE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SPECTRAVELLE_ASAN 1
#endif
#endif
#ifdef SPECTRAVELLE_ASAN
#include <sanitizer/asan_interface.h>
#endif

#include "EngineMemoryCounters.h"
#include "StandIns.h"
#include "host/SystemBlocks.h"

namespace {

std::map<const void*, size_t>& Blocks() {
  static std::map<const void*, size_t> blocks;
  return blocks;
}

}  // namespace

void* NewSystemBlock(size_t size) {
  if (AllocationFailsNow()) return nullptr;
  void* block = std::calloc(1, size > 0 ? size : 1);
  if (block != nullptr) Blocks()[block] = size > 0 ? size : 1;
  return block;
}

void FreeSystemBlock(void* address) {
  if (Blocks().erase(address) == 1) std::free(address);
}

bool SystemBlockSize(const void* address, size_t* size) {
  const auto found = Blocks().find(address);
  if (found == Blocks().end()) return false;
  *size = found->second;
  return true;
}

size_t ReadableBytes(const void* address, size_t wanted) {
  if (address == nullptr) return 0;
#ifdef SPECTRAVELLE_ASAN
  const void* poisoned = __asan_region_is_poisoned(const_cast<void*>(address), wanted);
  if (poisoned != nullptr)
    return size_t(static_cast<const char*>(poisoned) - static_cast<const char*>(address));
#endif
  return wanted;
}

// Global handles are Windows's own.
bool MovableGlobalBlock(const void*, const char**, size_t*) { return false; }

int SystemBlocksLive() { return int(Blocks().size()); }
