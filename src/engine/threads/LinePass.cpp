#include "engine/threads/LinePass.h"

#if defined(__aarch64__)
#include <arm_neon.h>
#else
#include <xmmintrin.h>
#endif

#include <atomic>

#include "engine/threads/EngineThreads.h"
#include "engine/threads/WorkerPool.h"

namespace {

// Groups of lanes start at multiples of the lane count, so every line that
// the scalar pass polls at begins a group.
static_assert(StopPollInterval % 8 == 0, "a poll line must begin a lane group");

// Columns of a plane are staged a strip at a time: a strip of sixteen
// floats is one cache line of each row, copied whole, where the groups
// reading their own four or eight floats of every row at a stride of a
// whole row would bring each line in several times (and at power-of-two
// widths all rows of a column fall into a few cache sets). Strips start
// at each poll line, so that no strip spans a poll.
constexpr int32_t StripColumns = 16;
static_assert(StripColumns % 8 == 0, "whole lane groups per strip, whole registers per row");
constexpr int32_t StripPrefetch = 8;

inline void Prefetch(const float* at) {
#if defined(__aarch64__)
  __builtin_prefetch(at);
#else
  _mm_prefetch(reinterpret_cast<const char*>(at), _MM_HINT_T0);
#endif
}

inline void CopyFour(const float* from, float* to) {
#if defined(__aarch64__)
  vst1q_f32(to, vld1q_f32(from));
#else
  _mm_storeu_ps(to, _mm_loadu_ps(from));
#endif
}

void CopyStrip(const float* from, ptrdiff_t fromStride, float* to, ptrdiff_t toStride,
               int32_t rows, int32_t columns) {
  // A call per row would cost more than the copy. The rows lie a plane's
  // width apart, too far for the processor to fetch them ahead by itself.
  if (columns == StripColumns) {
    for (int32_t r = 0; r < rows; ++r) {
      if (r + StripPrefetch < rows) {
        Prefetch(from + (r + StripPrefetch) * fromStride);
        Prefetch(from + (r + StripPrefetch) * fromStride + 15);
      }
      // Four whole registers: the compiler copies the row a float at a time.
      for (int32_t c = 0; c < StripColumns; c += 4)
        CopyFour(from + r * fromStride + c, to + r * toStride + c);
    }
    return;
  }
  for (int32_t r = 0; r < rows; ++r)
    for (int32_t c = 0; c < columns; ++c) to[r * toStride + c] = from[r * fromStride + c];
}

// What every thread of a pass reads: the plans, read only once built, and
// the lines. Each thread writes only its own scratch and its own lines.
struct Pass {
  const RenderHooks* hooks;
  WorkerPool* pool;
  const ChirpPlan* plan;
  const LanePlan* lanePlan;
  LaneScratch* scratch;  // scratchCount of them, thread t's at [t]
  int scratchCount;
  GroupTransform run;
  int lanes, centre, inverse;
  bool planned, columns;
  int32_t length, lines;
  float* re;
  float* im;
  ptrdiff_t lineStride, elementStride;
  bool imaginaryZero;
  const LineSource* source;
  const StripSink* sink;
};

// The units of a pass that the threads take in turn: a group of lanes of a
// pass over rows, a strip of a pass over columns. Each block of lines from
// one poll to the next begins a unit, so that a unit lies in one block.
struct Units {
  int32_t span;      // lines of a block
  int32_t unitLines;
  int32_t perBlock;  // units of a whole block
  int32_t blocks;
  int32_t count;     // all units of the pass
};

int32_t UnitLines(const Pass& pass) { return pass.columns ? StripColumns : pass.lanes; }

// Lines from one poll to the next; without polls, the whole pass at once.
int32_t BlockLines(const Pass& pass) {
  return pass.hooks != nullptr || pass.lines < 1 ? StopPollInterval : pass.lines;
}

// The units of `lines` lines in blocks of `span`, each block beginning one.
int32_t UnitCount(int32_t lines, int32_t unitLines, int32_t span) {
  const int32_t perBlock = (span + unitLines - 1) / unitLines;
  const int32_t whole = lines / span;
  const int32_t rest = lines - whole * span;
  return whole * perBlock + (rest + unitLines - 1) / unitLines;
}

Units UnitsOf(const Pass& pass) {
  Units u{};
  u.span = BlockLines(pass);
  u.unitLines = UnitLines(pass);
  u.perBlock = (u.span + u.unitLines - 1) / u.unitLines;
  u.blocks = (pass.lines + u.span - 1) / u.span;
  u.count = UnitCount(pass.lines, u.unitLines, u.span);
  return u;
}

int32_t BlockOf(const Units& u, int32_t unit) { return unit / u.perBlock; }

int32_t UnitsInBlock(const Units& u, const Pass& pass, int32_t block) {
  const int32_t first = block * u.span;
  const int32_t lines = pass.lines - first < u.span ? pass.lines - first : u.span;
  return (lines + u.unitLines - 1) / u.unitLines;
}

// The threads run a pass as one stream of units, not block by block: the
// calling thread polls for line 200 k once block k - 1 is done, and
// meanwhile the others go on into blocks k and k + 1, but never beyond, so
// that a stop or a long poll (the dialog handling a message) leaves at most
// two blocks' work undone or done in vain. One block ahead would leave the
// threads too few units at the end of each block: a block of columns is
// thirteen strips. A strip of a block begun before its poll takes the
// brightness of a poll before; when a later poll changed the brightness,
// the strips are mixed, and the column pass runs again with the final one
// (StripSink), as when a brightness changes between strips.
constexpr int32_t BlocksAhead = 2;
struct Stream {
  Pass* pass;
  Units units;
  std::atomic<int32_t> next{0};
  // The last block whose poll has been made: units of blocks up to
  // BlocksAhead after it may be taken.
  std::atomic<int32_t> polled{0};
  std::atomic<bool> stopped{false};
  // Units finished, per block in flight: polled - 1 .. polled + BlocksAhead,
  // the first done once polled is.
  static constexpr int Slots = 4;
  static_assert(Slots >= BlocksAhead + 2, "a block's slot is reset only once its old block is done");
  std::atomic<int32_t> finished[Slots];
  RenderStatus status = RenderDone;
};

void RunRowGroup(const Pass& pass, LaneScratch* scratch, int32_t i, int32_t n) {
  if (pass.source != nullptr) pass.source->read(pass.source->context, i, n);
  if (!pass.planned) return;
  const ptrdiff_t start = ptrdiff_t(i) * pass.lineStride;
  pass.run(*pass.plan, *pass.lanePlan, scratch, pass.centre, pass.inverse,
           LineGroup{pass.re + start, pass.im + start, 1, pass.lineStride, n, pass.imaginaryZero});
}

void RunStrip(const Pass& pass, LaneScratch* scratch, int32_t s, int32_t columns) {
  const ptrdiff_t rowStride = pass.elementStride;
  float* stripRe = scratch->stripRe;
  float* stripIm = scratch->stripIm;
  CopyStrip(pass.re + s, rowStride, stripRe, StripColumns, pass.length, columns);
  CopyStrip(pass.im + s, rowStride, stripIm, StripColumns, pass.length, columns);
  for (int32_t g = 0; g < columns; g += pass.lanes) {
    const int32_t n = columns - g < pass.lanes ? columns - g : pass.lanes;
    pass.run(*pass.plan, *pass.lanePlan, scratch, pass.centre, pass.inverse,
             LineGroup{stripRe + g, stripIm + g, StripColumns, 1, n, false});
  }
  if (pass.sink != nullptr) {
    pass.sink->take(pass.sink->context, s, columns, stripRe, stripIm, StripColumns);
    return;
  }
  CopyStrip(stripRe, StripColumns, pass.re + s, rowStride, pass.length, columns);
  CopyStrip(stripIm, StripColumns, pass.im + s, rowStride, pass.length, columns);
}

void RunUnit(const Pass& pass, const Units& u, LaneScratch* scratch, int32_t unit) {
  const int32_t block = BlockOf(u, unit);
  const int32_t blockEnd = (block + 1) * u.span < pass.lines ? (block + 1) * u.span : pass.lines;
  const int32_t first = block * u.span + (unit % u.perBlock) * u.unitLines;
  const int32_t n = blockEnd - first < u.unitLines ? blockEnd - first : u.unitLines;
  if (pass.columns && pass.planned) {
    RunStrip(pass, scratch, first, n);
  } else {
    RunRowGroup(pass, scratch, first, n);
  }
}

// Waits until the unit's block may be begun; false once the pass stopped.
bool MayBegin(Stream* stream, int32_t block) {
  for (int spin = 0; stream->polled.load(std::memory_order_acquire) + BlocksAhead < block; ++spin) {
    if (stream->stopped.load(std::memory_order_acquire)) return false;
    if (spin > 64) EngineYield();
  }
  return !stream->stopped.load(std::memory_order_acquire);
}

bool BlockDone(Stream* stream, int32_t block) {
  return stream->finished[block % Stream::Slots].load(std::memory_order_acquire) ==
         UnitsInBlock(stream->units, *stream->pass, block);
}

// The polls that are due: for each block whose predecessor is done. False
// when one asked for a stop.
bool PollWhatIsDue(Stream* stream) {
  Pass& pass = *stream->pass;
  const bool strips = pass.columns && pass.planned && pass.sink != nullptr;
  for (int32_t k = stream->polled.load(std::memory_order_relaxed) + 1;
       k < stream->units.blocks && BlockDone(stream, k - 1); ++k) {
    if (StopRequested(pass.hooks)) {
      stream->stopped.store(true, std::memory_order_release);
      stream->status = RenderStopped;
      return false;
    }
    if (strips && pass.sink->beginBlock != nullptr) pass.sink->beginBlock(pass.sink->context);
    // Block k + BlocksAhead becomes takeable: its slot last counted a block
    // before k - 1, which is done.
    stream->finished[(k + BlocksAhead) % Stream::Slots].store(0, std::memory_order_relaxed);
    stream->polled.store(k, std::memory_order_release);
  }
  return true;
}

void TakeUnits(void* context, int thread) {
  Stream* stream = static_cast<Stream*>(context);
  Pass& pass = *stream->pass;
  const Units& u = stream->units;
  // Scratch t belongs to thread t alone.
  LaneScratch* scratch = thread < pass.scratchCount ? &pass.scratch[thread] : nullptr;
  const bool polls = thread == 0;
  if (pass.planned && scratch == nullptr) return;
  for (;;) {
    if (stream->stopped.load(std::memory_order_acquire)) return;
    if (polls && !PollWhatIsDue(stream)) return;
    const int32_t unit = stream->next.fetch_add(1, std::memory_order_relaxed);
    if (unit >= u.count) break;
    const int32_t block = BlockOf(u, unit);
    // The calling thread makes the polls its own unit waits for.
    if (polls) {
      while (stream->polled.load(std::memory_order_relaxed) + BlocksAhead < block) {
        if (!PollWhatIsDue(stream)) return;
        EngineYield();
      }
    } else if (!MayBegin(stream, block)) {
      return;
    }
    RunUnit(pass, u, scratch, unit);
    stream->finished[block % Stream::Slots].fetch_add(1, std::memory_order_acq_rel);
  }
  // Every unit is taken: the calling thread still makes the polls of the
  // blocks that are left, each once the block before it is done.
  while (polls && stream->polled.load(std::memory_order_relaxed) + 1 < u.blocks) {
    if (!PollWhatIsDue(stream)) return;
    EngineYield();
  }
}

RenderStatus RunStream(Pass* pass) {
  Stream stream;
  stream.pass = pass;
  stream.units = UnitsOf(*pass);
  for (std::atomic<int32_t>& slot : stream.finished) slot.store(0, std::memory_order_relaxed);
  if (stream.units.blocks == 0) return RenderDone;
  // The first poll comes before any line of the pass.
  if (StopRequested(pass->hooks)) return RenderStopped;
  const bool strips = pass->columns && pass->planned && pass->sink != nullptr;
  if (strips && pass->sink->beginBlock != nullptr) pass->sink->beginBlock(pass->sink->context);
  // Lines of one element have no transform: a pass over them only reads its
  // rows, if anything, besides its polls.
  if (!pass->planned && pass->source == nullptr) {
    for (int32_t k = 1; k < stream.units.blocks; ++k)
      if (StopRequested(pass->hooks)) return RenderStopped;
    return RenderDone;
  }
  if (pass->pool == nullptr || pass->scratchCount < 2) {
    TakeUnits(&stream, 0);
  } else {
    pass->pool->Run(&TakeUnits, &stream);
  }
  return stream.status;
}

// The threads that can have one of `units` units at once: no more scratch
// is worth allocating.
int ScratchWanted(const WorkerPool* pool, int32_t units) {
  const int threads = pool != nullptr ? pool->Threads() : 1;
  return units < threads ? int(units < 1 ? 1 : units) : threads;
}

// Scratch for `wanted` threads: work lines of `convolution` elements and,
// with stripRows, the columns' strip. False, with the plans released, when
// memory runs out.
bool CreateScratch(PlanePassPlans* plans, int wanted, int32_t convolution, int32_t stripRows,
                   int lanes) {
  while (plans->scratchCount < wanted) {
    if (CreateLaneScratch(&plans->scratch[plans->scratchCount], convolution, stripRows, lanes,
                          stripRows > 0 ? StripColumns : 0) != 0) {
      ReleasePlanePassPlans(plans);
      return false;
    }
    ++plans->scratchCount;
  }
  return true;
}

// The tables of a pass over lines of `length` samples; false, with nothing
// held, when memory runs out.
bool PlanLength(ChirpPlan* plan, LanePlan* lanePlan, int32_t length, int lanes) {
  if (CreateSharedChirpPlan(plan, length, length) != 0) return false;
  if (CreateLanePlan(lanePlan, *plan, lanes) == 0) return true;
  ReleaseChirpPlan(plan);
  return false;
}

// A pass over `lines` lines of `length` samples, without its plans;
// `columns` stages its lines in strips.
Pass PassOf(const LineKernel& kernel, WorkerPool* pool, const RenderHooks* hooks, int centre,
            int inverse, bool columns, int32_t length, int32_t lines, float* re, float* im,
            ptrdiff_t lineStride, ptrdiff_t elementStride) {
  Pass pass{};
  pass.hooks = hooks;
  pass.pool = pool;
  pass.run = kernel.transformGroup;
  pass.lanes = kernel.lanes;
  pass.centre = centre;
  pass.inverse = inverse;
  pass.planned = length >= 2;
  pass.columns = columns;
  pass.length = length;
  pass.lines = lines;
  pass.re = re;
  pass.im = im;
  pass.lineStride = lineStride;
  pass.elementStride = elementStride;
  return pass;
}

void UsePlans(Pass* pass, const ChirpPlan* plan, const LanePlan* lanePlan, PlanePassPlans* plans) {
  pass->plan = plan;
  pass->lanePlan = lanePlan;
  pass->scratch = plans->scratch;
  pass->scratchCount = plans->scratchCount;
}

}  // namespace

int CreatePlanePassPlans(PlanePassPlans* plans, const LineKernel& kernel, const WorkerPool* pool,
                         int32_t w, int32_t h) {
  *plans = PlanePassPlans{};
  plans->width = w;
  plans->height = h;
  const bool rows = w >= 2, columns = h >= 2;
  if ((rows && !PlanLength(&plans->rowPlan, &plans->rowLanes, w, kernel.lanes)) ||
      (columns && !PlanLength(&plans->columnPlan, &plans->columnLanes, h, kernel.lanes))) {
    ReleasePlanePassPlans(plans);
    return 2;
  }
  if (!rows && !columns) return 0;
  // One scratch serves both passes: work lines for the longer convolution
  // and, for the columns, their strip.
  const int32_t convolution = plans->rowPlan.convolutionSize > plans->columnPlan.convolutionSize
                                  ? plans->rowPlan.convolutionSize
                                  : plans->columnPlan.convolutionSize;
  // Counted in blocks from one poll to the next: a pass without polls has
  // fewer units, never more.
  const int32_t rowUnits = rows ? UnitCount(h, kernel.lanes, StopPollInterval) : 0;
  const int32_t columnUnits = columns ? UnitCount(w, StripColumns, StopPollInterval) : 0;
  const int wanted = ScratchWanted(pool, rowUnits > columnUnits ? rowUnits : columnUnits);
  return CreateScratch(plans, wanted, convolution, columns ? h : 0, kernel.lanes) ? 0 : 2;
}

void ReleasePlanePassPlans(PlanePassPlans* plans) {
  for (int t = 0; t < plans->scratchCount; ++t) ReleaseLaneScratch(&plans->scratch[t]);
  ReleaseLanePlan(&plans->rowLanes);
  ReleaseLanePlan(&plans->columnLanes);
  ReleaseChirpPlan(&plans->rowPlan);
  ReleaseChirpPlan(&plans->columnPlan);
  *plans = PlanePassPlans{};
}

RenderStatus TransformPlanePass(const LineKernel& kernel, PlanePassPlans& plans,
                                WorkerPool* pool, const RenderHooks* hooks, int centre,
                                int inverse, bool columns, float* re, float* im,
                                bool imaginaryZero, const LineSource* source,
                                const StripSink* sink) {
  const int32_t w = plans.width, h = plans.height;
  Pass pass = columns ? PassOf(kernel, pool, hooks, centre, inverse, true, h, w, re, im, 1, w)
                      : PassOf(kernel, pool, hooks, centre, inverse, false, w, h, re, im, w, 1);
  UsePlans(&pass, columns ? &plans.columnPlan : &plans.rowPlan,
           columns ? &plans.columnLanes : &plans.rowLanes, &plans);
  pass.imaginaryZero = imaginaryZero;
  pass.source = source;
  pass.sink = sink;
  // Plans made for another plane, or none.
  if (pass.planned && (pass.scratchCount == 0 || pass.plan->length != pass.length ||
                       pass.lanePlan->lanes != kernel.lanes))
    return RenderRefused;
  return RunStream(&pass);
}

RenderStatus TransformLinePass(const LineKernel& kernel, WorkerPool* pool,
                               const RenderHooks* hooks, int centre, int inverse, int32_t length,
                               int32_t lines, float* re, float* im, ptrdiff_t lineStride,
                               ptrdiff_t elementStride, bool imaginaryZero,
                               const LineSource* source, const StripSink* sink) {
  Pass pass = PassOf(kernel, pool, hooks, centre, inverse, lineStride == 1, length, lines, re, im,
                     lineStride, elementStride);
  pass.imaginaryZero = imaginaryZero;
  pass.source = source;
  pass.sink = sink;
  // This pass's own plans, in the rows' places of a plane's.
  PlanePassPlans own{};
  if (pass.planned) {
    if (!PlanLength(&own.rowPlan, &own.rowLanes, length, kernel.lanes) ||
        !CreateScratch(&own, ScratchWanted(pool, UnitsOf(pass).count),
                       own.rowPlan.convolutionSize, pass.columns ? length : 0, kernel.lanes))
      return RenderNoMemory;
    UsePlans(&pass, &own.rowPlan, &own.rowLanes, &own);
  }
  const RenderStatus status = RunStream(&pass);
  ReleasePlanePassPlans(&own);
  return status;
}
