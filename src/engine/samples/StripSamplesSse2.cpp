// Each colour plane's magnitudes go straight into samples, strip by strip
// within its column pass, so that once every plane is finished only an
// interleaving copy remains before the render returns. Each float is the one
// StoreMagnitude gives and each sample the one SampleFromFloat makes of it;
// clamping before the truncation gives its sample for every float.
#include <emmintrin.h>

#include <cmath>
#include <cstring>

#include "engine/kernels/MagnitudeSse2.h"
#include "engine/samples/SampleFormat.h"
#include "engine/kernels/VectorSampleSteps.h"

namespace {

// Four floats into whole numbers 0 .. ceiling.
inline __m128i Samples(__m128 v, __m128d ceiling) {
  const __m128d half = _mm_set1_pd(0.5);
  const __m128d zero = _mm_setzero_pd();
  __m128d low = _mm_add_pd(_mm_mul_pd(_mm_cvtps_pd(v), ceiling), half);
  __m128d high = _mm_add_pd(_mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(v, v)), ceiling), half);
  low = _mm_min_pd(_mm_max_pd(low, zero), ceiling);
  high = _mm_min_pd(_mm_max_pd(high, zero), ceiling);
  return _mm_unpacklo_epi64(_mm_cvttpd_epi32(low), _mm_cvttpd_epi32(high));
}

inline __m128i EightSamples(const float* re, const float* im, __m128d factor, __m128d ceiling) {
  const __m128i a = Samples(MagnitudesSse2(re, im, factor), ceiling);
  const __m128i b = Samples(MagnitudesSse2(re + 4, im + 4, factor), ceiling);
  // 0 .. 32768 does not fit a signed pack; shifted down by 32768 it does,
  // and the flipped top bit shifts it back.
  const __m128i offset = _mm_set1_epi32(32768);
  const __m128i packed = _mm_packs_epi32(_mm_sub_epi32(a, offset), _mm_sub_epi32(b, offset));
  return _mm_xor_si128(packed, _mm_set1_epi16(int16_t(0x8000)));
}

// Samples k of count land at out + k x 2 (16-bit) or out + k.
size_t EightBitSamples(const float* re, const float* im, size_t count, __m128d factor,
                       __m128d ceiling, unsigned char* out) {
  size_t k = 0;
  for (; k + 16 <= count; k += 16) {
    const __m128i a = EightSamples(re + k, im + k, factor, ceiling);
    const __m128i b = EightSamples(re + k + 8, im + k + 8, factor, ceiling);
    // Words of 0 .. 255 are the same signed or not.
    const __m128i bytes = _mm_packus_epi16(a, b);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), bytes);
  }
  return k;
}

size_t SixteenBitSamples(const float* re, const float* im, size_t count, __m128d factor,
                         __m128d ceiling, unsigned char* out) {
  size_t k = 0;
  for (; k + 8 <= count; k += 8)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * k), EightSamples(re + k, im + k, factor, ceiling));
  return k;
}

inline void SpectrumSamples(const float* re, const float* im, size_t count, int brightness,
                            int bytesPerSample, unsigned char* out) {
  const int32_t ceiling = SampleCeiling(bytesPerSample);
  const __m128d factor = _mm_set1_pd(double(brightness));
  const __m128d top = _mm_set1_pd(double(ceiling));
  size_t k = bytesPerSample == 1 ? EightBitSamples(re, im, count, factor, top, out)
                                 : SixteenBitSamples(re, im, count, factor, top, out);
  for (; k < count; ++k)
    StoreSample(out + k * bytesPerSample, bytesPerSample, SpectrumSample(re[k], im[k], brightness, ceiling));
}

}  // namespace

void StoreStripSamplesSse2(const float* re, const float* im, ptrdiff_t stride, int32_t rows,
                           int32_t columns, int brightness, int bytesPerSample,
                           unsigned char* out, ptrdiff_t outRowBytes) {
  for (int32_t r = 0; r < rows; ++r)
    SpectrumSamples(re + r * stride, im + r * stride, size_t(columns), brightness,
                    bytesPerSample, out + r * outRowBytes);
}
