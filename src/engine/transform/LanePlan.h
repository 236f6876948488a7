// What a vector pass adds to a chirp plan: tables that every line of the
// pass reads, built once, and the scratch that one line group writes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/transform/ChirpPlan.h"

// The twiddles of every stage in order, and the bit-reversal permutation as
// lists; read only, once built.
struct LanePlan {
  int32_t lanes;
  float* twiddleRe;  // b entries: stage h (1, 2, 4, ...), index k < h at [h + k]
  float* twiddleIm;
  // The bit-reversal permutation as swaps: swapPairs pairs (k, r), k < r,
  // then fixedPoints indices k = reverse(k).
  int32_t* swaps;
  int32_t swapPairs;
  int32_t fixedPoints;
  // Where the groups of four input elements below b/2 begin, in an order
  // that keeps the permutation's writes together.
  int32_t* loadOrder;
  int32_t loadGroups;
  void* block;  // the one allocation behind all of them
};

// One work line per lane, interleaved so that element j of all lanes fills
// one register, its imaginary parts the next; and, for a pass over columns,
// a strip of neighbouring columns staged row by row.
struct LaneScratch {
  float* workRe;  // element j of lane l at [j x 2 lanes + l]: one block of 2 b lanes floats
  float* workIm;  // workRe + lanes: the imaginary parts beside the real ones
  float* stripRe;  // none for a pass over rows
  float* stripIm;
  void* block;
};

// 0 done; 2 out of memory (nothing to release).
int CreateLanePlan(LanePlan* lanePlan, const ChirpPlan& plan, int lanes);
void ReleaseLanePlan(LanePlan* lanePlan);
// Work lines of convolutionSize elements, and a strip of stripRows rows of
// stripColumns columns to stage (0 for none). A scratch made for the longer
// convolution of two serves passes of either.
int CreateLaneScratch(LaneScratch* scratch, int32_t convolutionSize, int32_t stripRows, int lanes,
                      int stripColumns);
void ReleaseLaneScratch(LaneScratch* scratch);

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
