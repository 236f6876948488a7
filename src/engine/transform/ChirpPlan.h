// Transform of any length N by the chirp-z identity, as a circular
// convolution of power-of-two size b computed with an FftPlan.
#pragma once

#include <cstdint>

#include "engine/transform/FftPlan.h"

struct ChirpPlan {
  FftPlan fft;              // plan of size b
  int32_t length;           // N, input samples, N >= 2
  int32_t outputs;          // M, output samples, 2 <= M <= N
  int32_t convolutionSize;  // b, the smallest power of two >= N + M
  float* chirpRe;           // block of 2N floats
  float* chirpIm;           // chirpRe + N
  float* kernelRe;          // block of 2b floats: the transformed lag sequence
  float* kernelIm;          // kernelRe + b
  float* workRe;            // block of 2b floats: scratch line; null in a shared plan
  float* workIm;            // workRe + b
};

// 0 done; 1 N <= 1 (plan untouched); 2 out of memory (plan holds nothing and
// needs no release). An M outside 2..N becomes N.
int CreateChirpPlan(ChirpPlan* plan, int32_t n, int32_t m);
void ReleaseChirpPlan(ChirpPlan* plan);

// The same plan without its work block, for lines that are transformed with
// scratch of their own: read only once built, so that it can serve several
// lines at once.
int CreateSharedChirpPlan(ChirpPlan* plan, int32_t n, int32_t m);

// Fills the chirp and the transformed kernel of a plan whose blocks and fft
// are in place.
void BuildChirpKernel(ChirpPlan* plan);
