// The system blocks of the test build SpectravelleCounted.8bf: global memory
// as in the plug-in, each allocation counted with the engine's heap so that
// the failure campaign can make any of them fail. Which blocks are still
// alive is not counted here: the host frees the instance data and the
// parameter handle itself; the native campaign counts them.
#include "EngineMemoryCounters.h"
#include "host/SystemBlocks.h"
#include "host/SystemBlocksWindows.h"

void* NewSystemBlock(size_t size) {
  if (AllocationFailsNow()) return nullptr;
  return NewGlobalBlock(size);
}

void FreeSystemBlock(void* address) { FreeGlobalBlock(address); }

bool SystemBlockSize(const void* address, size_t* size) { return GlobalBlockSize(address, size); }

size_t ReadableBytes(const void* address, size_t wanted) { return ReadableMemory(address, wanted); }

bool MovableGlobalBlock(const void* handle, const char** data, size_t* size) {
  return MovableGlobalMemory(handle, data, size);
}
