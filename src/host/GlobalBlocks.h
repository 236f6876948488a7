// Locked, zero-filled movable global memory: how the plug-in keeps its own
// records on Windows (SystemBlocksWindows.cpp), and how a test build of it
// keeps them too while it counts them.
#pragma once

#include <windows.h>

#include <cstddef>

inline void* NewGlobalBlock(size_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size > 0 ? size : 1);
  if (block == nullptr) return nullptr;
  void* address = GlobalLock(block);
  if (address == nullptr) GlobalFree(block);
  return address;
}

inline void FreeGlobalBlock(void* address) {
  HGLOBAL block = address != nullptr ? GlobalHandle(address) : nullptr;
  if (block == nullptr) return;
  GlobalUnlock(block);
  GlobalFree(block);
}

inline bool GlobalBlockSize(const void* address, size_t* size) {
  HGLOBAL block = address != nullptr ? GlobalHandle(address) : nullptr;
  if (block == nullptr) return false;
  *size = GlobalSize(block);
  return true;
}
