/*
 * Allocates from the C heap after a size check; zero counts give null.
 */
#include "engine/memory/EngineMemory.h"

#include <cstdlib>

void* EngineAllocate(uint64_t count, size_t elementSize) {
  size_t bytes = 0;
  if (!EngineAllocationBytes(count, elementSize, &bytes)) return nullptr;
  return std::malloc(bytes);
}

void EngineFree(void* block) { std::free(block); }
