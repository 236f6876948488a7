// The system memory that the host layer keeps its own records in: blocks
// that stay at one address for their whole life. On Windows they are
// global memory, by which hosts and the plug-in tell a plug-in's own handle
// from theirs. A seam, so that the dispatch also builds natively: test
// builds link stand-ins in place of SystemBlocksWindows.cpp.
#pragma once

#include <cstddef>

// A zero-filled block of at least `size` bytes (1 for 0), or null.
void* NewSystemBlock(size_t size);

// Frees a block that NewSystemBlock made; anything else is left alone.
void FreeSystemBlock(void* address);

// The size of the block that starts at address, or false when no block of
// this kind starts there (a host's memory of any other shape). Never reads
// the memory at address.
bool SystemBlockSize(const void* address, size_t* size);
