/*
 * Forwards each system block call, arguments unchanged, to its global memory counterpart.
 */
#include "host/SystemBlocks.h"

#include "host/GlobalBlocks.h"

void* NewSystemBlock(size_t size) { return NewGlobalBlock(size); }

void FreeSystemBlock(void* address) { FreeGlobalBlock(address); }

bool SystemBlockSize(const void* address, size_t* size) { return GlobalBlockSize(address, size); }
