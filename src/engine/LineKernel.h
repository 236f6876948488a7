// Which implementation runs the line passes. All of them give the same bits;
// the vector ones run several lines at once, one line per register lane.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/ChirpPlan.h"

enum class LineKernel : int {
  Scalar = 0,  // the plain steps, one line at a time
  Sse2 = 1,    // four lines in the lanes of a 128-bit register
  Avx2 = 2,    // eight lines in a 256-bit register (64-bit builds only)
};

// The kernel a processor gets when nobody chooses: AVX2 where it is built in
// and the processor has it, SSE2 otherwise.
LineKernel ChooseLineKernel(bool processorHasAvx2);
bool ProcessorHasAvx2();
// Whether this build and this processor can run the kernel.
bool LineKernelAvailable(LineKernel kernel);
// "scalar", "SSE2" or "AVX2", for tests and benchmarks.
const char* LineKernelName(LineKernel kernel);

LineKernel ActiveLineKernel();
// For tests and benchmarks; false (and nothing changes) when unavailable.
bool SelectLineKernel(LineKernel kernel);
int LanesOf(LineKernel kernel);

// The extra tables and the scratch of a vector pass: the twiddles of every
// stage in order, and one work line per lane, interleaved so that element j
// of all lanes fills one register, its imaginary parts the next.
struct LanePlan {
  int32_t lanes;
  float* twiddleRe;  // b entries: stage h (1, 2, 4, ...), index k < h at [h + k]
  float* twiddleIm;
  float* workRe;     // element j of lane l at [j x 2 lanes + l]: one block of 2 b lanes floats
  float* workIm;     // workRe + lanes: the imaginary parts beside the real ones
  // The bit-reversal permutation as swaps: swapPairs pairs (k, r), k < r,
  // then fixedPoints indices k = reverse(k).
  int32_t* swaps;
  int32_t swapPairs;
  int32_t fixedPoints;
  // Where the groups of four input elements below b/2 begin, in an order
  // that keeps the permutation's writes together.
  int32_t* loadOrder;
  int32_t loadGroups;
  // A strip of stripColumns neighbouring columns, staged row by row; none
  // for a pass over rows.
  float* stripRe;
  float* stripIm;
  void* block;       // the one allocation behind all of them
};

// 0 done; 2 out of memory (nothing to release). stripColumns: the width of
// the column strip to stage, 0 for none.
int CreateLanePlan(LanePlan* lanePlan, const ChirpPlan& plan, int lanes, int stripColumns);
void ReleaseLanePlan(LanePlan* lanePlan);

// Up to `lanes` lines of plan.length samples: element j of line l lies at
// re[j x elementStride + l x lineStride], and the same in im.
struct LineGroup {
  float* re;
  float* im;
  ptrdiff_t elementStride;
  ptrdiff_t lineStride;
  int32_t lines;
  // The imaginary parts are all zero: im is written, never read.
  bool imaginaryZero;
};

// TransformLine on every line of the group, bit for bit.
void TransformGroupSse2(const ChirpPlan& plan, LanePlan* lanePlan, int centre, int inverse,
                        const LineGroup& group);
void TransformGroupAvx2(const ChirpPlan& plan, LanePlan* lanePlan, int centre, int inverse,
                        const LineGroup& group);

struct SampleLayout;
// ReadPlanes of rows first .. first + count - 1 of one plane, converting four
// samples at a time.
void ReadPlaneRowsSse2(const SampleLayout& layout, int plane, int32_t first, int32_t count,
                       float* buffer);
// StoreMagnitude and SampleFromFloat in one sweep over `rows` rows of
// `columns` elements lying `stride` floats apart in re and im, into rows of
// samples (bytesPerSample each) outRowBytes apart from out: a strip of a
// column pass into its place in a row-major plane of samples, or a whole
// plane.
void StoreStripSamplesSse2(const float* re, const float* im, ptrdiff_t stride, int32_t rows,
                           int32_t columns, int brightness, int bytesPerSample,
                           unsigned char* out, ptrdiff_t outRowBytes);
// WritePlanes for planes whose samples are packed: planes below packedCount
// from packed, the others copied from inData with the ceiling. A plane that
// ReadPlanes took in and nothing transformed comes back as its samples
// clamped to the ceiling: s / 255 or s / 32768 as a float, times the ceiling,
// is within far less than a half of s.
void WritePackedPlanesSse2(const SampleLayout& layout, const unsigned char* const* packed,
                           int packedCount);
// StoreMagnitude with SSE2 doubles.
void StoreMagnitudeSse2(float* re, const float* im, size_t count, int brightness);
// The transposition of a w x h plane into target, in cache-sized blocks.
void TransposeBlocked(int w, int h, const float* source, float* target);
