// The engine's one way to the C heap. Every working buffer and plan table goes
// through it, so the size arithmetic is checked in one place and tests can
// make any chosen allocation fail.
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
bool EngineAllocationBytes(uint64_t count, size_t elementSize, size_t* bytes);

// Test seam: the allocation numbered failAt (1 = the next one) and only that
// one fails; 0 turns the injection off. Counting restarts at each call.
void FailEngineAllocation(int failAt);
// Allocations asked for since the last FailEngineAllocation call.
int EngineAllocationsRequested();
// Blocks obtained and not yet freed, across the whole process.
int EngineBlocksLive();
