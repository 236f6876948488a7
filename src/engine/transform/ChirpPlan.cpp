/*
 * Builds and frees the tables that turn a transform of length N into a circular convolution of
 * size b. CreatePlan checks the sizes, allocates the blocks and then fills them: first the chirp,
 * then the lags made from it, which are transformed in place. No table is computed until its
 * blocks are all there.
 */
#include "engine/transform/ChirpPlan.h"

#include "engine/memory/EngineMemory.h"
#include "engine/transform/Trigonometry.h"

namespace {

constexpr double Pi = 3.14159265358979323846;

// Above this, N + M has no power of two in int32.
constexpr int64_t LargestConvolution = int64_t(1) << 30;

// CreatePlan keeps n + m within 2^30, so neither the sum nor the doubling overflows; n = m = 5
// gives 16.
int32_t ConvolutionSize(int32_t n, int32_t m) {
  int32_t b = 1;
  while (b < n + m) b *= 2;
  return b;
}

float* AllocatePair(uint64_t half) {
  return static_cast<float*>(EngineAllocate(half * 2, sizeof(float)));
}

void BuildChirp(ChirpPlan* plan) {
  const int32_t n = plan->length;
  const double step = Pi / n;
  // The running index q = j^2 mod 2N keeps every angle below 2 pi.
  int64_t q = 0;
  for (int32_t j = 0; j < n; ++j) {
    const SineCosine value = SinCos(q * step);
    plan->chirpRe[j] = float(value.cosine);
    plan->chirpIm[j] = float(-value.sine);
    // (j + 1)^2 is j^2 + 2j + 1, so no square is formed: N = 5 gives q = 0, 1, 4, 9, 6, the last
    // being 16 mod 10.
    q = (q + 2 * int64_t(j) + 1) % (2 * int64_t(n));
  }
}

void BuildLags(ChirpPlan* plan) {
  const int32_t n = plan->length;
  const int32_t b = plan->convolutionSize;
  const float scale = float(b);
  const float negScale = float(-b);
  plan->kernelRe[0] = scale;
  plan->kernelIm[0] = 0.0f;
  for (int32_t i = 1; i < n; ++i) {
    const float re = scale * plan->chirpRe[i];
    const float im = negScale * plan->chirpIm[i];
    plan->kernelRe[i] = re;
    plan->kernelIm[i] = im;
    plan->kernelRe[b - i] = re;
    plan->kernelIm[b - i] = im;
  }
  // With N = M = 3 and b = 8 the lags sit at 0 to 2 and 6 to 7; this clears 3 and 5, then 4.
  for (int32_t j = plan->outputs, k = b - n; j <= k; ++j, --k) {
    plan->kernelRe[j] = 0.0f;
    plan->kernelIm[j] = 0.0f;
    plan->kernelRe[k] = 0.0f;
    plan->kernelIm[k] = 0.0f;
  }
}

}  // namespace

void BuildChirpKernel(ChirpPlan* plan) {
  BuildChirp(plan);
  BuildLags(plan);
  FftInPlace(&plan->fft, 0, plan->kernelRe, plan->kernelIm);
}

namespace {

int CreatePlan(ChirpPlan* plan, int32_t n, int32_t m, bool withWork) {
  if (n <= 1) return 1;
  if (m < 2 || m > n) m = n;
  *plan = ChirpPlan{};
  if (int64_t(n) + m > LargestConvolution) return 2;
  const int32_t b = ConvolutionSize(n, m);
  if (CreateFftPlan(&plan->fft, b) != 0) return 2;
  plan->chirpRe = AllocatePair(uint64_t(n));
  // A failed chirp block leaves kernelRe null as well, so the test below need not look at chirpRe.
  plan->kernelRe = plan->chirpRe ? AllocatePair(uint64_t(b)) : nullptr;
  if (withWork) plan->workRe = plan->kernelRe ? AllocatePair(uint64_t(b)) : nullptr;
  if (plan->kernelRe == nullptr || (withWork && plan->workRe == nullptr)) {
    ReleaseChirpPlan(plan);
    return 2;
  }
  plan->length = n;
  plan->outputs = m;
  plan->convolutionSize = b;
  plan->chirpIm = plan->chirpRe + n;
  plan->kernelIm = plan->kernelRe + b;
  if (withWork) plan->workIm = plan->workRe + b;
  BuildChirpKernel(plan);
  return 0;
}

}  // namespace

int CreateChirpPlan(ChirpPlan* plan, int32_t n, int32_t m) { return CreatePlan(plan, n, m, true); }

int CreateSharedChirpPlan(ChirpPlan* plan, int32_t n, int32_t m) {
  return CreatePlan(plan, n, m, false);
}

// The Im pointers lie inside the Re blocks, so only the Re ones are freed.
void ReleaseChirpPlan(ChirpPlan* plan) {
  EngineFree(plan->chirpRe);
  EngineFree(plan->kernelRe);
  EngineFree(plan->workRe);
  plan->chirpRe = plan->chirpIm = nullptr;
  plan->kernelRe = plan->kernelIm = nullptr;
  plan->workRe = plan->workIm = nullptr;
  plan->length = plan->outputs = plan->convolutionSize = 0;
  ReleaseFftPlan(&plan->fft);
}
