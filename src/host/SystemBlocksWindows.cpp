/*
 * Forwards each system-block function unchanged to its inline global-memory counterpart, so
 * callers need no windows.h and null or false results pass straight through.
 */
#include "host/SystemBlocks.h"

#include "host/SystemBlocksWindows.h"

void* NewSystemBlock(size_t size) { return NewGlobalBlock(size); }

void FreeSystemBlock(void* address) { FreeGlobalBlock(address); }

bool SystemBlockSize(const void* address, size_t* size) { return GlobalBlockSize(address, size); }

size_t ReadableBytes(const void* address, size_t wanted) { return ReadableMemory(address, wanted); }

bool MovableGlobalBlock(const void* handle, const char** data, size_t* size) {
  return MovableGlobalMemory(handle, data, size);
}
