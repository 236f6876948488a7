// A pass of the line transform over many lines of a plane pair with a vector
// kernel: lines anywhere in the planes, grouped by the kernel's lanes, and
// shared among the threads of a pool.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/LineKernel.h"

class WorkerPool;

// Fills lines first .. first + count - 1 of a row pass just before they are
// transformed. Runs on any thread of the pool, several at once, each for
// lines of its own.
struct LineSource {
  void (*read)(const void* context, int32_t first, int32_t count);
  const void* context;
};

// Takes each strip of neighbouring lines of a pass over columns once it is
// transformed, while it is still in the cache; the strip is not copied back,
// so the planes keep what the row pass left in them: lines first
// .. first + count - 1, element r of line first + c at re[r x stride + c]
// and im[r x stride + c]. Not called for lines of one element, which have
// no transform and no strip. `take` runs on any thread of the pool, several
// at once, each for strips of its own; `beginBlock`, when set, on the
// calling thread after each poll of such a pass: what a poll may change (the
// brightness) is read there and handed to the strips that begin after it.
// Strips of the lines after a poll may have begun before it, with what the
// poll before handed them: a sink must see that what it hands changed and
// make those strips again (VectorColourPlane.cpp does).
struct StripSink {
  void (*beginBlock)(void* context);
  void (*take)(const void* context, int32_t first, int32_t count, const float* re,
               const float* im, ptrdiff_t stride);
  void* context;
};

// `lines` lines of `length` samples: line i starts at i x lineStride, its
// element j lies j x elementStride further. Polls the hooks' stop at lines
// 0, 200, 400, ... (null hooks: never) on the calling thread, the poll for
// line 200 k once lines up to 200 k are done; the lines are shared among the
// pool's threads (null: the calling thread alone), which meanwhile go on
// with the lines up to two polls after it, never further.
// With imaginaryZero, the lines' imaginary parts are taken as zero, not
// read. A source, for a pass over rows, fills each group of lines just
// before its transform; a sink, for a pass over columns, takes each strip.
// A length of 1 is the identity.
RenderStatus TransformLinePass(const LineKernel& kernel, WorkerPool* pool,
                               const RenderHooks* hooks, int centre, int inverse, int32_t length,
                               int32_t lines, float* re, float* im, ptrdiff_t lineStride,
                               ptrdiff_t elementStride, bool imaginaryZero = false,
                               const LineSource* source = nullptr,
                               const StripSink* sink = nullptr);
