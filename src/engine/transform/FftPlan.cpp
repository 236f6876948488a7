/*
 * Computes an in-place radix-2 Fourier transform from tables built once per size. CreateFftPlan
 * allocates and fills them. FftInPlace then reorders the input by the bit-reversal table and runs
 * stages of doubling half-width h, each reading its twiddles from the one sine table. The
 * transform only reads the plan and writes just the caller's arrays.
 */
#include "engine/transform/FftPlan.h"

#include "engine/memory/EngineMemory.h"
#include "engine/transform/Trigonometry.h"

namespace {

constexpr double Pi = 3.14159265358979323846;

bool IsPowerOfTwo(int32_t n) { return n > 0 && (n & (n - 1)) == 0; }

void PermuteBitReversed(const FftPlan* plan, float* re, float* im) {
  const int32_t n = plan->size;
  for (int32_t j = 0; j < n; ++j) {
    const int32_t r = plan->bitReverse[j];
    // Reversal is its own inverse, so swapping only when j < r handles each pair once; a second
    // swap would undo it.
    if (j < r) {
      float t = re[j];
      re[j] = re[r];
      re[r] = t;
      t = im[j];
      im[j] = im[r];
      im[r] = t;
    }
  }
}

// One stage of butterflies; the twiddle is the outer loop so that each pair is
// read once per stage.
void ButterflyStage(const FftPlan* plan, int inverse, int32_t h, float* re, float* im) {
  const int32_t n = plan->size;
  const int32_t stride = n / (2 * h);
  for (int32_t k = 0; k < h; ++k) {
    // Cosine is sine a quarter turn on; k * stride stays below n/2, so the index stays below 3n/4.
    const float wr = plan->sine[n / 4 + k * stride];
    float wi = plan->sine[k * stride];
    if (inverse) wi = 0.0f - wi;
    for (int32_t g = k; g < n; g += 2 * h) {
      const float xr = re[g + h];
      const float xi = im[g + h];
      const float tr = wr * xr + wi * xi;
      const float ti = wr * xi - wi * xr;
      const float ur = re[g];
      const float ui = im[g];
      re[g + h] = ur - tr;
      im[g + h] = ui - ti;
      re[g] = ur + tr;
      im[g] = ui + ti;
    }
  }
}

}  // namespace

void BuildSineTable(int32_t n, float* sine) {
  const double step = 2.0 * Pi / n;
  for (int32_t i = 0; i <= n / 8; ++i) {
    const SineCosine value = SinCos(i * step);
    sine[i] = float(value.sine);
    sine[n / 4 - i] = float(value.cosine);
  }
  // Mirrors the first quarter about n/2, with the sign flipped beyond it; entry n/4 already came
  // from i = 0 above.
  for (int32_t j = 0; j < n / 4; ++j) {
    sine[n / 2 - j] = sine[j];
    sine[n / 2 + j] = 0.0f - sine[j];
  }
}

void BuildBitReverseTable(int32_t n, int32_t* bitReverse) {
  bitReverse[0] = 0;
  int32_t r = 0;
  for (int32_t i = 1; i < n; ++i) {
    // Adds one with the carry running from the top bit down: for n = 8, r = 6 loses 4, then 2, and
    // gains 1, so bitReverse[4] = 1.
    int32_t m = n / 2;
    while (m <= r) {
      r -= m;
      m /= 2;
    }
    r += m;
    bitReverse[i] = r;
  }
}

// Both pointers are overwritten without being freed, so release a plan that still holds tables
// first.
int CreateFftPlan(FftPlan* plan, int32_t n) {
  if (n < 4 || !IsPowerOfTwo(n)) return 1;
  plan->size = 0;
  plan->sine = static_cast<float*>(EngineAllocate(uint64_t(n) / 4 * 3, sizeof(float)));
  plan->bitReverse =
      plan->sine ? static_cast<int32_t*>(EngineAllocate(uint64_t(n), sizeof(int32_t))) : nullptr;
  if (plan->sine == nullptr || plan->bitReverse == nullptr) {
    ReleaseFftPlan(plan);
    return 2;
  }
  plan->size = n;
  BuildSineTable(n, plan->sine);
  BuildBitReverseTable(n, plan->bitReverse);
  return 0;
}

void ReleaseFftPlan(FftPlan* plan) {
  EngineFree(plan->sine);
  EngineFree(plan->bitReverse);
  plan->sine = nullptr;
  plan->bitReverse = nullptr;
  plan->size = 0;
}

void FftInPlace(const FftPlan* plan, int inverse, float* re, float* im) {
  const int32_t n = plan->size;
  PermuteBitReversed(plan, re, im);
  for (int32_t h = 1; h < n; h *= 2) ButterflyStage(plan, inverse, h, re, im);
  if (inverse) return;
  const float scale = float(1.0 / n);
  for (int32_t i = 0; i < n; ++i) {
    re[i] *= scale;
    im[i] *= scale;
  }
}
