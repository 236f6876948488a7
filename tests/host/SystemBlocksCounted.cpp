// The system blocks of the test build SpectravelleCounted.8bf: global memory
// as in the plug-in, each allocation counted with the engine's heap so that
// the failure campaign can make any of them fail. Which blocks are still
// alive is not counted here: the host frees the instance data and the
// parameter handle itself; the native campaign counts them.
#include <windows.h>

#include "EngineMemoryCounters.h"
#include "host/SystemBlocks.h"

void* NewSystemBlock(size_t size) {
  if (AllocationFailsNow()) return nullptr;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size > 0 ? size : 1);
  if (block == nullptr) return nullptr;
  void* address = GlobalLock(block);
  if (address == nullptr) GlobalFree(block);
  return address;
}

void FreeSystemBlock(void* address) {
  HGLOBAL block = address != nullptr ? GlobalHandle(address) : nullptr;
  if (block == nullptr) return;
  GlobalUnlock(block);
  GlobalFree(block);
}

bool SystemBlockSize(const void* address, size_t* size) {
  HGLOBAL block = address != nullptr ? GlobalHandle(address) : nullptr;
  if (block == nullptr) return false;
  *size = GlobalSize(block);
  return true;
}
