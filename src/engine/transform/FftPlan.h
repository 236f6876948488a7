// Radix-2 transform of power-of-two size over split complex float arrays.
// Forward (negative exponent) is scaled by 1/n; inverse is not scaled.
#pragma once

#include <cstdint>

struct FftPlan {
  int32_t size;         // n, a power of two >= 4; 0 when released
  int32_t* bitReverse;  // n entries
  float* sine;          // 3n/4 entries: sine[k] = sin(2 pi k / n)
};

// 0 done; 1 n not a power of two or below 4 (plan untouched); 2 out of memory
// (plan holds nothing, size 0).
int CreateFftPlan(FftPlan* plan, int32_t n);
void ReleaseFftPlan(FftPlan* plan);
void FftInPlace(const FftPlan* plan, int inverse, float* re, float* im);

void BuildSineTable(int32_t n, float* sine);
void BuildBitReverseTable(int32_t n, int32_t* bitReverse);
