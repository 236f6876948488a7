// How many threads a render may use, the calling one included: the caller
// decides (the host layer from the processors the process may use and
// SPECTRAVELLE_THREADS); the render uses fewer for work too small to gain.
#pragma once

#include <cstdint>

// Past this many threads a render gains nothing more: its blocks of lines
// between two polls have too few lane groups to share.
constexpr int MaxRenderThreads = 32;

// The count for `usableProcessors` processors and the setting of
// SPECTRAVELLE_THREADS (null when unset): a whole number from 1 on replaces
// the processors; anything else is ignored. At least 1, at most
// MaxRenderThreads.
int RenderThreadsFor(int usableProcessors, const char* setting);

// The threads worth using for a render of `planes` colour planes of a w x h
// area, from `threads` allowed: one for every SamplesPerThread samples
// (handing a pass to a worker and waiting for it costs a wake-up and the
// worker's cold caches), so one for a small area, and never more than
// MaxRenderThreads.
int RenderThreadsForWork(int threads, int32_t width, int32_t height, int32_t planes);

// Measured under Wine (render_timing --crossover) when every render started
// its own threads: a second thread paid from about 512 x 512 gray samples on.
constexpr int64_t SamplesPerThread = int64_t(1) << 17;
