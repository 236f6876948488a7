// Four magnitudes (|im| + |re|) x brightness x 20 in double precision,
// rounded to floats: StoreMagnitude's values, four at a time.
#pragma once

#include <emmintrin.h>

// factor: the brightness in both lanes.
inline __m128 MagnitudesSse2(const float* re, const float* im, __m128d factor) {
  const __m128 signless = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
  const __m128d twenty = _mm_set1_pd(20.0);
  const __m128 a = _mm_and_ps(_mm_loadu_ps(im), signless);
  const __m128 b = _mm_and_ps(_mm_loadu_ps(re), signless);
  __m128d low = _mm_add_pd(_mm_cvtps_pd(a), _mm_cvtps_pd(b));
  __m128d high = _mm_add_pd(_mm_cvtps_pd(_mm_movehl_ps(a, a)), _mm_cvtps_pd(_mm_movehl_ps(b, b)));
  low = _mm_mul_pd(_mm_mul_pd(low, factor), twenty);
  high = _mm_mul_pd(_mm_mul_pd(high, factor), twenty);
  return _mm_movelh_ps(_mm_cvtpd_ps(low), _mm_cvtpd_ps(high));
}
