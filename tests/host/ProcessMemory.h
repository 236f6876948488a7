// What a process holds, counted in the two ways that mean something under
// Wine (whose private-bytes figure does not follow the heap): the committed
// private memory of the address space, and the busy blocks of every heap.
#pragma once

#include <cstddef>

// The bytes of all committed private regions (VirtualQuery over the address
// space).
size_t CommittedPrivateBytes();
// The busy blocks of all the process's heaps (HeapWalk).
size_t BusyHeapBlocks();
