// The Windows side of the system blocks (SystemBlocks.h): locked,
// zero-filled movable global memory for the plug-in's own records, and the
// questions about a host's memory that the system answers. Shared by the
// plug-in (SystemBlocksWindows.cpp) and a test build that counts its blocks.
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

// Committed regions that may be read, one after the other, as far as wanted.
inline size_t ReadableMemory(const void* address, size_t wanted) {
  const DWORD readable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                         PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
  const char* at = static_cast<const char*>(address);
  size_t found = 0;
  while (at != nullptr && found < wanted) {
    MEMORY_BASIC_INFORMATION region;
    if (VirtualQuery(at, &region, sizeof region) != sizeof region) break;
    if (region.State != MEM_COMMIT || (region.Protect & readable) == 0 ||
        (region.Protect & (PAGE_GUARD | PAGE_NOACCESS)) != 0)
      break;
    const char* end = static_cast<const char*>(region.BaseAddress) + region.RegionSize;
    found += size_t(end - at);
    at = end;
  }
  return found < wanted ? found : wanted;
}

inline bool MovableGlobalMemory(const void* handle, const char** data, size_t* size) {
  if (handle == nullptr) return false;
  HGLOBAL block = const_cast<void*>(handle);
  // GlobalFlags tells a handle from a pointer without reading through it;
  // the lock of fixed memory would give the pointer back.
  if (GlobalFlags(block) == GMEM_INVALID_HANDLE || GlobalHandle(handle) != block) return false;
  const char* locked = static_cast<const char*>(GlobalLock(block));
  if (locked == nullptr) return false;
  const bool movable = locked != handle;
  *data = locked;
  *size = GlobalSize(block);
  GlobalUnlock(block);
  return movable;
}
