#include "host/SystemBlocks.h"

#include <windows.h>

void* NewSystemBlock(size_t size) {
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
