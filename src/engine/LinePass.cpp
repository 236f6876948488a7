#include "engine/LinePass.h"

#include <xmmintrin.h>

#include <atomic>

#include "engine/WorkerPool.h"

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

void CopyStrip(const float* from, ptrdiff_t fromStride, float* to, ptrdiff_t toStride,
               int32_t rows, int32_t columns) {
  // A call per row would cost more than the copy. The rows lie a plane's
  // width apart, too far for the processor to fetch them ahead by itself.
  if (columns == StripColumns) {
    for (int32_t r = 0; r < rows; ++r) {
      if (r + StripPrefetch < rows) {
        _mm_prefetch(reinterpret_cast<const char*>(from + (r + StripPrefetch) * fromStride), _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<const char*>(from + (r + StripPrefetch) * fromStride + 15), _MM_HINT_T0);
      }
      // Four whole registers: the compiler copies the row a float at a time.
      for (int32_t c = 0; c < StripColumns; c += 4)
        _mm_storeu_ps(to + r * toStride + c, _mm_loadu_ps(from + r * fromStride + c));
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
  ChirpPlan plan;
  LanePlan lanePlan;
  LaneScratch scratch[MaxRenderThreads];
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

// The lines between two polls, in units that the threads take in turn: a
// group of lanes of a pass over rows, a strip of a pass over columns.
struct Block {
  Pass* pass;
  int32_t first, end;
  int32_t unitLines;
  std::atomic<int32_t> next;
};

int32_t UnitLines(const Pass& pass) { return pass.columns ? StripColumns : pass.lanes; }

void RunRowGroup(const Pass& pass, LaneScratch* scratch, int32_t i, int32_t n) {
  if (pass.source != nullptr) pass.source->read(pass.source->context, i, n);
  if (!pass.planned) return;
  const ptrdiff_t start = ptrdiff_t(i) * pass.lineStride;
  pass.run(pass.plan, pass.lanePlan, scratch, pass.centre, pass.inverse,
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
    pass.run(pass.plan, pass.lanePlan, scratch, pass.centre, pass.inverse,
             LineGroup{stripRe + g, stripIm + g, StripColumns, 1, n, false});
  }
  if (pass.sink != nullptr) {
    pass.sink->take(pass.sink->context, s, columns, stripRe, stripIm, StripColumns);
    return;
  }
  CopyStrip(stripRe, StripColumns, pass.re + s, rowStride, pass.length, columns);
  CopyStrip(stripIm, StripColumns, pass.im + s, rowStride, pass.length, columns);
}

void TakeUnits(void* context, int thread) {
  Block* block = static_cast<Block*>(context);
  Pass& pass = *block->pass;
  // Scratch t belongs to thread t alone.
  LaneScratch* scratch = thread < pass.scratchCount ? &pass.scratch[thread] : nullptr;
  if (pass.planned && scratch == nullptr) return;
  for (;;) {
    const int32_t u = block->next.fetch_add(1, std::memory_order_relaxed);
    const int32_t first = block->first + u * block->unitLines;
    if (first >= block->end) return;
    const int32_t n = block->end - first < block->unitLines ? block->end - first : block->unitLines;
    if (pass.columns && pass.planned) {
      RunStrip(pass, scratch, first, n);
    } else {
      RunRowGroup(pass, scratch, first, n);
    }
  }
}

void RunBlock(Pass* pass, int32_t first, int32_t count) {
  // Lines of one element have no transform: a pass over them only reads
  // its rows, if anything, besides its polls.
  if (!pass->planned && pass->source == nullptr) return;
  Block block{pass, first, first + count, UnitLines(*pass), {0}};
  if (pass->pool == nullptr || pass->scratchCount < 2 || count <= block.unitLines) {
    TakeUnits(&block, 0);
    return;
  }
  pass->pool->Run(&TakeUnits, &block);
}

// Lines from one poll to the next; without polls, the whole pass at once.
int32_t BlockLines(const Pass& pass) {
  return pass.hooks != nullptr || pass.lines < 1 ? StopPollInterval : pass.lines;
}

RenderStatus RunBlocks(Pass* pass) {
  const int32_t span = BlockLines(*pass);
  const bool strips = pass->columns && pass->planned && pass->sink != nullptr;
  for (int32_t first = 0; first < pass->lines; first += span) {
    if (StopRequested(pass->hooks)) return RenderStopped;
    if (strips && pass->sink->beginBlock != nullptr) pass->sink->beginBlock(pass->sink->context);
    RunBlock(pass, first, pass->lines - first < span ? pass->lines - first : span);
  }
  return RenderDone;
}

void ReleasePass(Pass* pass) {
  for (int t = 0; t < pass->scratchCount; ++t) ReleaseLaneScratch(&pass->scratch[t]);
  pass->scratchCount = 0;
  ReleaseLanePlan(&pass->lanePlan);
  ReleaseChirpPlan(&pass->plan);
}

// The threads that can have a unit of a block at once: no more scratch is
// worth allocating.
int ScratchWanted(const Pass& pass) {
  const int threads = pass.pool != nullptr ? pass.pool->Threads() : 1;
  const int32_t span = BlockLines(pass) < pass.lines ? BlockLines(pass) : pass.lines;
  const int32_t units = (span + UnitLines(pass) - 1) / UnitLines(pass);
  return units < threads ? int(units < 1 ? 1 : units) : threads;
}

// The plans of a pass over lines of `length` samples, shared by its threads:
// the chirp tables and the lane tables; and the scratch of each thread.
// False, with nothing held, when memory runs out.
bool PlanPass(Pass* pass) {
  if (CreateSharedChirpPlan(&pass->plan, pass->length, pass->length) != 0) return false;
  if (CreateLanePlan(&pass->lanePlan, pass->plan, pass->lanes) != 0) {
    ReleaseChirpPlan(&pass->plan);
    return false;
  }
  const int wanted = ScratchWanted(*pass);
  const int strip = pass->columns ? StripColumns : 0;
  while (pass->scratchCount < wanted) {
    if (CreateLaneScratch(&pass->scratch[pass->scratchCount], pass->plan, pass->lanes, strip) != 0) {
      ReleasePass(pass);
      return false;
    }
    ++pass->scratchCount;
  }
  return true;
}

// Of `threads`, those that finish `units` units in as few rounds.
int ThreadsForUnits(int32_t units, int threads) {
  const int32_t rounds = (units + threads - 1) / threads;
  return int((units + rounds - 1) / rounds);
}

}  // namespace

int ThreadsForBlocks(const LineKernel& kernel, int threads) {
  if (threads <= 1 || kernel.lanes < 1) return threads < 1 ? 1 : threads;
  const int32_t groups = (StopPollInterval + kernel.lanes - 1) / kernel.lanes;
  const int32_t strips = (StopPollInterval + StripColumns - 1) / StripColumns;
  const int rows = ThreadsForUnits(groups, threads);
  const int columns = ThreadsForUnits(strips, threads);
  return rows > columns ? rows : columns;
}

RenderStatus TransformLinePass(const LineKernel& kernel, WorkerPool* pool,
                               const RenderHooks* hooks, int centre, int inverse, int32_t length,
                               int32_t lines, float* re, float* im, ptrdiff_t lineStride,
                               ptrdiff_t elementStride, bool imaginaryZero,
                               const LineSource* source, const StripSink* sink) {
  Pass pass{};
  pass.hooks = hooks;
  pass.pool = pool;
  pass.run = kernel.transformGroup;
  pass.lanes = kernel.lanes;
  pass.centre = centre;
  pass.inverse = inverse;
  pass.planned = length >= 2;
  pass.columns = lineStride == 1;
  pass.length = length;
  pass.lines = lines;
  pass.re = re;
  pass.im = im;
  pass.lineStride = lineStride;
  pass.elementStride = elementStride;
  pass.imaginaryZero = imaginaryZero;
  pass.source = source;
  pass.sink = sink;
  if (pass.planned && !PlanPass(&pass)) return RenderNoMemory;
  const RenderStatus status = RunBlocks(&pass);
  if (pass.planned) ReleasePass(&pass);
  return status;
}
