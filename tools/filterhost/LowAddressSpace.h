// A 64-bit host keeps the low 4 GB of its address space reserved, so that
// a plug-in's pointer cut to 32 bits points into inaccessible memory and
// faults at once, where it would otherwise work by luck for as long as
// everything happened to lie low.
#pragma once

#include <windows.h>

#include <cstdint>

constexpr uint64_t kFourGigabytes = uint64_t(1) << 32;

// Reserves every free region of process's address space between begin and
// end as inaccessible memory; the bytes reserved.
uint64_t ReserveFreeRegions(HANDLE process, uint64_t begin, uint64_t end);

// In a 64-bit process, reserves what is still free of its low 4 GB: what it
// allocates from then on lies above them. Nothing in a 32-bit process.
void ReserveLowFourGigabytes();
