// A pass of the line transform over many lines of a plane pair with a vector
// kernel: lines anywhere in the planes, grouped by the kernel's lanes, and
// shared among the threads of a pool.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/transform/LanePlan.h"
#include "engine/kernels/LineKernel.h"
#include "engine/threads/RenderThreads.h"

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

// The plans of the two passes over a w x h plane pair (row-major), made
// once for all the planes of a render: the tables of the rows' length and
// of the columns' length, read only by every thread, and one scratch per
// thread that serves both passes (work lines for the longer convolution,
// the columns' strip). A length of 1 has no tables. Released: all zero.
struct PlanePassPlans {
  ChirpPlan rowPlan, columnPlan;
  LanePlan rowLanes, columnLanes;
  LaneScratch scratch[MaxRenderThreads];
  int scratchCount;
  int32_t width, height;
};

// For passes with the kernel on the pool's threads (null: the calling
// thread alone). 0 done; 2 out of memory, with nothing held.
int CreatePlanePassPlans(PlanePassPlans* plans, const LineKernel& kernel, const WorkerPool* pool,
                         int32_t w, int32_t h);
// Accepts released plans.
void ReleasePlanePassPlans(PlanePassPlans* plans);

// TransformLinePass over the rows (columns false) or the columns of the
// planes' plane pair, with its plans: their tables are only read, the
// threads write their scratch. RenderRefused for plans of another size or
// kernel.
RenderStatus TransformPlanePass(const LineKernel& kernel, PlanePassPlans& plans,
                                WorkerPool* pool, const RenderHooks* hooks, int centre,
                                int inverse, bool columns, float* re, float* im,
                                bool imaginaryZero = false, const LineSource* source = nullptr,
                                const StripSink* sink = nullptr);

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
