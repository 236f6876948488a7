#include "LowAddressSpace.h"

namespace {

constexpr uint64_t kGranularity = 0x10000;  // of every reservation

}  // namespace

uint64_t ReserveFreeRegions(HANDLE process, uint64_t begin, uint64_t end) {
  uint64_t reserved = 0;
  for (uint64_t at = begin; at < end;) {
    MEMORY_BASIC_INFORMATION region;
    if (VirtualQueryEx(process, reinterpret_cast<void*>(uintptr_t(at)), &region, sizeof region) == 0) break;
    const uint64_t regionEnd = reinterpret_cast<uintptr_t>(region.BaseAddress) + region.RegionSize;
    const uint64_t stop = regionEnd < end ? regionEnd : end;
    // A reservation starts on the allocation granularity; the bit of a free
    // region before that can hold no allocation anyway.
    const uint64_t start = (at + kGranularity - 1) & ~(kGranularity - 1);
    if (region.State == MEM_FREE && start < stop &&
        VirtualAllocEx(process, reinterpret_cast<void*>(uintptr_t(start)), SIZE_T(stop - start), MEM_RESERVE,
                       PAGE_NOACCESS) != nullptr)
      reserved += stop - start;
    at = regionEnd;
  }
  return reserved;
}

void ReserveLowFourGigabytes() {
  if (sizeof(void*) == 8) ReserveFreeRegions(GetCurrentProcess(), kGranularity, kFourGigabytes);
}
