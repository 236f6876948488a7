// System blocks from the C heap for native builds, each with its size, in a
// registry so that a host's memory is never taken for one of them.
#include <cstdlib>
#include <map>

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

int SystemBlocksLive() { return int(Blocks().size()); }
