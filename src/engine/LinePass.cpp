#include "engine/LinePass.h"

#include <xmmintrin.h>

namespace {

// Groups of lanes start at multiples of the lane count, so every line that
// the scalar pass polls at begins a group.
static_assert(StopPollInterval % 8 == 0, "a poll line must begin a lane group");

// Columns of a plane are staged a strip at a time: a strip of sixteen
// floats is one cache line of each row, copied whole, where the groups
// reading their own four or eight floats of every row at a stride of a
// whole row would bring each line in several times (and at power-of-two
// widths all rows of a column fall into a few cache sets).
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

struct Pass {
  const RenderHooks* hooks;
  ChirpPlan plan;
  LanePlan lanePlan;
  LaneScratch scratch;
  GroupTransform run;
  int lanes, centre, inverse;
  bool planned;
  const LineSource* source;
  const StripSink* sink;
};

// Groups first .. first + count - 1 of lines lying side by side, polling
// before each group that starts at a poll line.
RenderStatus RunGroups(Pass* pass, int32_t first, int32_t count, const LineGroup& lines) {
  for (int32_t i = first; i < first + count; i += pass->lanes) {
    if (i % StopPollInterval == 0 && StopRequested(pass->hooks)) return RenderStopped;
    const int32_t n = first + count - i < pass->lanes ? first + count - i : pass->lanes;
    if (pass->source != nullptr) pass->source->read(pass->source->context, i, n);
    if (!pass->planned) continue;
    const ptrdiff_t start = ptrdiff_t(i - first) * lines.lineStride;
    pass->run(pass->plan, pass->lanePlan, &pass->scratch, pass->centre, pass->inverse,
              LineGroup{lines.re + start, lines.im + start, lines.elementStride, lines.lineStride, n,
                        lines.imaginaryZero});
  }
  return RenderDone;
}

RenderStatus RunColumns(Pass* pass, int32_t length, int32_t lines, float* re, float* im,
                        ptrdiff_t rowStride) {
  float* stripRe = pass->scratch.stripRe;
  float* stripIm = pass->scratch.stripIm;
  for (int32_t s = 0; s < lines; s += StripColumns) {
    const int32_t columns = lines - s < StripColumns ? lines - s : StripColumns;
    if (!pass->planned) {
      const RenderStatus status =
          RunGroups(pass, s, columns, LineGroup{nullptr, nullptr, 0, 0, 0, false});
      if (status != RenderDone) return status;
      continue;
    }
    CopyStrip(re + s, rowStride, stripRe, StripColumns, length, columns);
    CopyStrip(im + s, rowStride, stripIm, StripColumns, length, columns);
    const LineGroup strip{stripRe, stripIm, StripColumns, 1, columns, false};
    const RenderStatus status = RunGroups(pass, s, columns, strip);
    if (status != RenderDone) return status;
    if (pass->sink != nullptr) {
      pass->sink->take(pass->sink->context, s, columns, stripRe, stripIm, StripColumns);
      continue;
    }
    CopyStrip(stripRe, StripColumns, re + s, rowStride, length, columns);
    CopyStrip(stripIm, StripColumns, im + s, rowStride, length, columns);
  }
  return RenderDone;
}

// The plans of a pass over lines of `length` samples: the chirp tables, the
// lane tables and the scratch; false, with nothing held, when memory runs out.
bool PlanPass(Pass* pass, int32_t length, bool columns) {
  if (CreateSharedChirpPlan(&pass->plan, length, length) != 0) return false;
  if (CreateLanePlan(&pass->lanePlan, pass->plan, pass->lanes) == 0) {
    if (CreateLaneScratch(&pass->scratch, pass->plan, pass->lanes, columns ? StripColumns : 0) == 0)
      return true;
    ReleaseLanePlan(&pass->lanePlan);
  }
  ReleaseChirpPlan(&pass->plan);
  return false;
}

void ReleasePass(Pass* pass) {
  ReleaseLaneScratch(&pass->scratch);
  ReleaseLanePlan(&pass->lanePlan);
  ReleaseChirpPlan(&pass->plan);
}

}  // namespace

RenderStatus TransformLinePass(const LineKernel& kernel, const RenderHooks* hooks, int centre,
                               int inverse, int32_t length, int32_t lines, float* re, float* im,
                               ptrdiff_t lineStride, ptrdiff_t elementStride, bool imaginaryZero,
                               const LineSource* source, const StripSink* sink) {
  Pass pass{hooks,       ChirpPlan{}, LanePlan{}, LaneScratch{}, kernel.transformGroup,
            kernel.lanes, centre,     inverse,    length >= 2,   source,
            sink};
  const bool columns = lineStride == 1;
  if (pass.planned && !PlanPass(&pass, length, columns)) return RenderNoMemory;
  const RenderStatus status =
      columns ? RunColumns(&pass, length, lines, re, im, elementStride)
              : RunGroups(&pass, 0, lines, LineGroup{re, im, 1, lineStride, 0, imaginaryZero});
  if (pass.planned) ReleasePass(&pass);
  return status;
}
