// Takes every free byte of the process's address space and heaps for as
// long as it lives, so that the next allocation fails. Nothing that
// allocates (gtest assertions included) may run while one exists.
#pragma once

#include <vector>

class MemoryExhaustion {
 public:
  MemoryExhaustion();
  ~MemoryExhaustion();
  MemoryExhaustion(const MemoryExhaustion&) = delete;
  MemoryExhaustion& operator=(const MemoryExhaustion&) = delete;

 private:
  void* reserved[4096];
  int reservedCount = 0;
  void* heapBlocks[65536];
  int heapCount = 0;
};
