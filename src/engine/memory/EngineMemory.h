// The engine's one way to the C heap. Every working buffer and plan table goes
// through it, so that the size arithmetic is checked in one place. The two
// functions are a seam that each program names: EngineMemory.cpp
// (spectravelle_engine_memory_system) in the plug-in, a counting one that
// can also make a chosen allocation fail in the tests.
#pragma once

#include <cstddef>
#include <cstdint>

// count elements of elementSize bytes; null when the product does not fit the
// address space or the heap refuses. Never throws.
void* EngineAllocate(uint64_t count, size_t elementSize);

// Accepts null.
void EngineFree(void* block);

// The byte size of count elements, or false when it cannot be represented in
// this process (on 32-bit Windows a large w x h x 4 does not fit size_t).
inline bool EngineAllocationBytes(uint64_t count, size_t elementSize, size_t* bytes) {
  // Stay below PTRDIFF_MAX so that pointer differences over a block are defined.
  const uint64_t limit = uint64_t(PTRDIFF_MAX) < uint64_t(SIZE_MAX) ? uint64_t(PTRDIFF_MAX)
                                                                    : uint64_t(SIZE_MAX);
  if (elementSize == 0 || count == 0 || count > limit / elementSize) return false;
  *bytes = size_t(count * elementSize);
  return true;
}
