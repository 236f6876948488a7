// The float steps of the vector kernels that the render itself never takes:
// the magnitudes of a whole plane, and the blocked transposition.
#include <emmintrin.h>
#include <xmmintrin.h>

#include "engine/kernels/MagnitudeSse2.h"
#include "engine/reference/ScalarSteps.h"

namespace {

// The 4 x 4 tiles of one block of rows [i0, i1) and columns [j0, j1).
void TransposeTiles(int w, int h, const float* source, float* target, int i0, int i1, int j0,
                    int j1) {
  int i = i0;
  for (; i + 4 <= i1; i += 4) {
    int j = j0;
    for (; j + 4 <= j1; j += 4) {
      const float* at = source + size_t(i) * w + j;
      __m128 r0 = _mm_loadu_ps(at), r1 = _mm_loadu_ps(at + w);
      __m128 r2 = _mm_loadu_ps(at + 2 * w), r3 = _mm_loadu_ps(at + 3 * w);
      _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
      _mm_storeu_ps(target + size_t(j) * h + i, r0);
      _mm_storeu_ps(target + size_t(j + 1) * h + i, r1);
      _mm_storeu_ps(target + size_t(j + 2) * h + i, r2);
      _mm_storeu_ps(target + size_t(j + 3) * h + i, r3);
    }
    for (; j < j1; ++j)
      for (int t = 0; t < 4; ++t) target[size_t(j) * h + i + t] = source[size_t(i + t) * w + j];
  }
  for (; i < i1; ++i)
    for (int j = j0; j < j1; ++j) target[size_t(j) * h + i] = source[size_t(i) * w + j];
}

}  // namespace

void StoreMagnitudeSse2(float* re, const float* im, size_t count, int brightness) {
  const __m128d factor = _mm_set1_pd(double(brightness));
  size_t k = 0;
  for (; k + 4 <= count; k += 4) _mm_storeu_ps(re + k, MagnitudesSse2(re + k, im + k, factor));
  StoreMagnitude(re + k, im + k, count - k, brightness);
}

void TransposeBlocked(int w, int h, const float* source, float* target) {
  // 32 x 32 floats: a block of source rows and one of target rows both stay
  // in the first-level cache, even at power-of-two strides.
  constexpr int Block = 32;
  for (int i0 = 0; i0 < h; i0 += Block) {
    const int i1 = i0 + Block < h ? i0 + Block : h;
    for (int j0 = 0; j0 < w; j0 += Block) {
      const int j1 = j0 + Block < w ? j0 + Block : w;
      TransposeTiles(w, h, source, target, i0, i1, j0, j1);
    }
  }
}
