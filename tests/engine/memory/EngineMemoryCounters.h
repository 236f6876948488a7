// The test builds' replacement of the engine's heap: the same allocations,
// counted, and any chosen one made to fail. The seam library
// spectravelle_engine_memory_counted, which test programs name where the
// shipped plug-in names EngineMemory.cpp's.
#pragma once

#include <cstddef>

// The allocation numbered failAt (1 = the next one) and only that one fails;
// 0 turns the injection off. Counting restarts at each call.
void FailEngineAllocation(int failAt);
// Counts one allocation of any heap that a test build counts (the engine's,
// the host layer's system blocks) and tells whether it is the one to fail.
bool AllocationFailsNow();
// Allocations asked for since the last FailEngineAllocation call.
int EngineAllocationsRequested();
// Blocks obtained and not yet freed, across the whole process.
int EngineBlocksLive();
// The most bytes held at once since the last reset (which starts from what
// is held then).
void ResetEngineBytesPeak();
size_t EngineBytesPeak();
