#include <cstdint>

#include "engine/EngineMemory.h"
#include "engine/LineKernel.h"

namespace {

// Work lines start on a cache line; the heap of a 32-bit Windows process
// guarantees only 8 bytes.
constexpr uintptr_t LineAlignment = 64;

float* Aligned(void* at) {
  const uintptr_t address = reinterpret_cast<uintptr_t>(at);
  return reinterpret_cast<float*>((address + LineAlignment - 1) & ~(LineAlignment - 1));
}

// The twiddles of every stage in the order the stages read them, from the
// plan's own sine table, so that the values are the scalar stage's values.
void FillTwiddles(const FftPlan& fft, float* twiddleRe, float* twiddleIm) {
  const int32_t n = fft.size;
  twiddleRe[0] = twiddleIm[0] = 0.0f;
  for (int32_t h = 1; h < n; h *= 2) {
    const int32_t stride = n / (2 * h);
    for (int32_t k = 0; k < h; ++k) {
      twiddleRe[h + k] = fft.sine[n / 4 + k * stride];
      twiddleIm[h + k] = fft.sine[k * stride];
    }
  }
}

void FillSwaps(const FftPlan& fft, LanePlan* lanePlan) {
  int32_t* at = lanePlan->swaps;
  for (int32_t k = 0; k < fft.size; ++k) {
    if (k >= fft.bitReverse[k]) continue;
    *at++ = k;
    *at++ = fft.bitReverse[k];
    ++lanePlan->swapPairs;
  }
  for (int32_t k = 0; k < fft.size; ++k) {
    if (k != fft.bitReverse[k]) continue;
    *at++ = k;
    ++lanePlan->fixedPoints;
  }
}

}  // namespace

int CreateLanePlan(LanePlan* lanePlan, const ChirpPlan& plan, int lanes) {
  *lanePlan = LanePlan{};
  const uint64_t b = uint64_t(plan.convolutionSize);
  // Two twiddle tables, the swap list and two work blocks, each rounded to
  // whole cache lines.
  const uint64_t lineFloats = LineAlignment / sizeof(float);
  const uint64_t tableFloats = (b + lineFloats - 1) / lineFloats * lineFloats;
  const uint64_t workFloats = b * uint64_t(lanes);
  const uint64_t total = 3 * tableFloats + 2 * workFloats + lineFloats;
  void* block = EngineAllocate(total, sizeof(float));
  if (block == nullptr) return 2;
  float* at = Aligned(block);
  lanePlan->lanes = lanes;
  lanePlan->block = block;
  lanePlan->twiddleRe = at;
  lanePlan->twiddleIm = at + tableFloats;
  lanePlan->swaps = reinterpret_cast<int32_t*>(at + 2 * tableFloats);
  lanePlan->workRe = at + 3 * tableFloats;
  lanePlan->workIm = lanePlan->workRe + workFloats;
  FillTwiddles(plan.fft, lanePlan->twiddleRe, lanePlan->twiddleIm);
  FillSwaps(plan.fft, lanePlan);
  return 0;
}

void ReleaseLanePlan(LanePlan* lanePlan) {
  EngineFree(lanePlan->block);
  *lanePlan = LanePlan{};
}
