/*
 * Computes a line's transform as a convolution: multiply by the chirp, transform, multiply by the
 * plan's kernel, transform back, multiply by the chirp again. The inverse runs the same steps with
 * chirp and kernel conjugated. Calls sharing a plan must not overlap, as they all write its work
 * block.
 */
#include "engine/transform/ChirpTransform.h"

namespace {

void NegateOddSamples(int32_t n, float* re, float* im) {
  for (int32_t j = 1; j < n; j += 2) {
    re[j] = 0.0f - re[j];
    im[j] = 0.0f - im[j];
  }
}

}  // namespace

void ChirpTransform(ChirpPlan* plan, int inverse, float* re, float* im) {
  const int32_t n = plan->length;
  const int32_t m = plan->outputs;
  const int32_t b = plan->convolutionSize;
  float* wr = plan->workRe;
  float* wi = plan->workIm;
  for (int32_t j = 0; j < n; ++j) {
    const float cr = plan->chirpRe[j];
    const float ci = inverse ? 0.0f - plan->chirpIm[j] : plan->chirpIm[j];
    wr[j] = re[j] * cr - im[j] * ci;
    wi[j] = re[j] * ci + im[j] * cr;
  }
  // The work block may still hold an earlier line's result, which would leak into this
  // convolution.
  for (int32_t j = n; j < b; ++j) wr[j] = wi[j] = 0.0f;
  FftInPlace(&plan->fft, 0, wr, wi);
  for (int32_t k = 0; k < b; ++k) {
    const float kr = plan->kernelRe[k];
    const float ki = inverse ? 0.0f - plan->kernelIm[k] : plan->kernelIm[k];
    const float xr = wr[k];
    const float xi = wi[k];
    wr[k] = xr * kr - xi * ki;
    wi[k] = xr * ki + xi * kr;
  }
  FftInPlace(&plan->fft, 1, wr, wi);
  for (int32_t l = 0; l < m; ++l) {
    const float cr = plan->chirpRe[l];
    const float ci = inverse ? 0.0f - plan->chirpIm[l] : plan->chirpIm[l];
    re[l] = wr[l] * cr - wi[l] * ci;
    im[l] = wr[l] * ci + wi[l] * cr;
  }
  if (inverse) return;
  const float scale = float(1.0 / n);
  for (int32_t l = 0; l < m; ++l) {
    re[l] *= scale;
    im[l] *= scale;
  }
}

void TransformLine(ChirpPlan* plan, int centre, int inverse, float* re, float* im) {
  const int32_t n = plan->length;
  if (centre) NegateOddSamples(n, re, im);
  ChirpTransform(plan, inverse, re, im);
  // With M < N the samples from M on were not overwritten, so this second pass gives them back
  // their input sign.
  if (centre) NegateOddSamples(n, re, im);
}
