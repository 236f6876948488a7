#include "MemoryExhaustion.h"

#include <windows.h>

MemoryExhaustion::MemoryExhaustion() {
  // Address space first, so that no heap can grow, then what the process
  // heap still has free inside its committed pages. A 64-bit address space
  // is too large to take, and under Wine each terabyte reserved costs a
  // gigabyte of its bookkeeping: there the heap's blocks run out of the
  // system's commit (Windows) or of memory mappings (Wine on Linux).
  for (SIZE_T size = SIZE_T(1) << 30; sizeof(void*) == 4 && size >= 4096 && reservedCount < 4096;) {
    void* block = VirtualAlloc(nullptr, size, MEM_RESERVE, PAGE_NOACCESS);
    if (block != nullptr) {
      reserved[reservedCount++] = block;
    } else {
      size /= 2;
    }
  }
  HANDLE heap = GetProcessHeap();
  for (SIZE_T size = SIZE_T(1) << 20; size >= 1 && heapCount < 65536;) {
    void* block = HeapAlloc(heap, 0, size);
    if (block != nullptr) {
      heapBlocks[heapCount++] = block;
    } else {
      size /= 2;
    }
  }
}

MemoryExhaustion::~MemoryExhaustion() {
  HANDLE heap = GetProcessHeap();
  while (heapCount > 0) HeapFree(heap, 0, heapBlocks[--heapCount]);
  while (reservedCount > 0) VirtualFree(reserved[--reservedCount], 0, MEM_RELEASE);
}
