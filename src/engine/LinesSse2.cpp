// The SSE2 kernels: every 32-bit x86 host has SSE2, and it is the baseline
// of x86-64. Loads and stores are unaligned ones: hosts call the plug-in with
// a stack aligned to only 4 bytes.
#include <emmintrin.h>

#include <cmath>

#include "engine/LineKernel.h"

namespace {

struct Sse2Lanes {
  using V = __m128;
  static constexpr int Lanes = 4;
  // Two stages at once hold eight values and six twiddles: in the eight
  // registers of a 32-bit build they spill, and one stage at a time is faster.
  static constexpr bool TwoStages = sizeof(void*) == 8;
  static V Load(const float* at) { return _mm_loadu_ps(at); }
  static void Store(float* at, V v) { _mm_storeu_ps(at, v); }
  static V Set1(float x) { return _mm_set1_ps(x); }
  static V Zero() { return _mm_setzero_ps(); }
  static V Add(V a, V b) { return _mm_add_ps(a, b); }
  static V Sub(V a, V b) { return _mm_sub_ps(a, b); }
  static V Mul(V a, V b) { return _mm_mul_ps(a, b); }
  // Four consecutive elements of four lines, one element per register.
  static void LoadTransposed(const float* at, ptrdiff_t lineStride, V* v) {
    V r0 = _mm_loadu_ps(at), r1 = _mm_loadu_ps(at + lineStride);
    V r2 = _mm_loadu_ps(at + 2 * lineStride), r3 = _mm_loadu_ps(at + 3 * lineStride);
    _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
    v[0] = r0, v[1] = r1, v[2] = r2, v[3] = r3;
  }
  static void StoreTransposed(float* at, ptrdiff_t lineStride, const V* v) {
    V r0 = v[0], r1 = v[1], r2 = v[2], r3 = v[3];
    _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
    _mm_storeu_ps(at, r0);
    _mm_storeu_ps(at + lineStride, r1);
    _mm_storeu_ps(at + 2 * lineStride, r2);
    _mm_storeu_ps(at + 3 * lineStride, r3);
  }
};

#include "engine/LineLanes.h"

// The 4 x 4 tiles of one block of rows [i0, i1) and columns [j0, j1).
void TransposeTiles(int w, int h, const float* source, float* target, int i0, int i1, int j0,
                    int j1) {
  int i = i0;
  for (; i + 4 <= i1; i += 4) {
    int j = j0;
    for (; j + 4 <= j1; j += 4) {
      __m128 v[4];
      Sse2Lanes::LoadTransposed(source + size_t(i) * w + j, w, v);
      for (int t = 0; t < 4; ++t) _mm_storeu_ps(target + size_t(j + t) * h + i, v[t]);
    }
    for (; j < j1; ++j)
      for (int t = 0; t < 4; ++t) target[size_t(j) * h + i + t] = source[size_t(i + t) * w + j];
  }
  for (; i < i1; ++i)
    for (int j = j0; j < j1; ++j) target[size_t(j) * h + i] = source[size_t(i) * w + j];
}

}  // namespace

void TransformGroupSse2(const ChirpPlan& plan, LanePlan* lanePlan, int centre, int inverse,
                        const LineGroup& group) {
  LineLanes<Sse2Lanes>::Transform(plan, lanePlan, centre, inverse, group);
}

void StoreMagnitudeSse2(float* re, const float* im, size_t count, int brightness) {
  const __m128 signless = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
  const __m128d factor = _mm_set1_pd(double(brightness));
  const __m128d twenty = _mm_set1_pd(20.0);
  size_t k = 0;
  for (; k + 4 <= count; k += 4) {
    const __m128 a = _mm_and_ps(_mm_loadu_ps(im + k), signless);
    const __m128 b = _mm_and_ps(_mm_loadu_ps(re + k), signless);
    __m128d low = _mm_add_pd(_mm_cvtps_pd(a), _mm_cvtps_pd(b));
    __m128d high = _mm_add_pd(_mm_cvtps_pd(_mm_movehl_ps(a, a)), _mm_cvtps_pd(_mm_movehl_ps(b, b)));
    low = _mm_mul_pd(_mm_mul_pd(low, factor), twenty);
    high = _mm_mul_pd(_mm_mul_pd(high, factor), twenty);
    _mm_storeu_ps(re + k, _mm_movelh_ps(_mm_cvtpd_ps(low), _mm_cvtpd_ps(high)));
  }
  for (; k < count; ++k) {
    const double sum = double(std::fabs(im[k])) + double(std::fabs(re[k]));
    re[k] = float(sum * brightness * 20.0);
  }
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
