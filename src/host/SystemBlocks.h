// The system memory of the host layer: the blocks that it keeps its own
// records in, which stay at one address for their whole life, and what it
// may learn of memory that a host hands it without touching that memory.
// On Windows the blocks are global memory, by which hosts and the plug-in
// tell a plug-in's own handle from theirs. A seam, so that the dispatch also
// builds natively: test builds link stand-ins in place of
// SystemBlocksWindows.cpp.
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

// How many of the `wanted` bytes from address on may be read, asked of the
// system and not of the memory: 0 for null or for memory that is not there.
size_t ReadableBytes(const void* address, size_t wanted);

// A movable block of global memory as Windows hosts keep theirs (an HGLOBAL
// whose first word is the address of its data): where its data lies now and
// how many bytes it holds. False for anything else (fixed memory included,
// which no service tells from a pointer into a heap); never reads through
// `handle` itself.
bool MovableGlobalBlock(const void* handle, const char** data, size_t* size);
