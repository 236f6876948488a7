// The system blocks of the test build SpectravelleCounted.8bf: global memory
// as in the plug-in, each allocation counted with the engine's heap so that
// the failure campaign can make any of them fail. Which blocks are still
// alive is not counted here: the host frees the instance data and the
// parameter handle itself; the native campaign counts them.
#include "EngineMemoryCounters.h"
#include "host/GlobalBlocks.h"
#include "host/SystemBlocks.h"

void* NewSystemBlock(size_t size) {
  if (AllocationFailsNow()) return nullptr;
  return NewGlobalBlock(size);
}

void FreeSystemBlock(void* address) { FreeGlobalBlock(address); }

bool SystemBlockSize(const void* address, size_t* size) { return GlobalBlockSize(address, size); }
