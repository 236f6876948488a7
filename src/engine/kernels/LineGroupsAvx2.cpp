// The AVX2 line groups, chosen at run time. Compiled with -mavx2 but without
// -mfma: a fused multiply-add would round differently. In the 32-bit build
// they have the same eight registers as SSE2, each twice as wide; hosts call
// that build with a stack aligned to only 4 bytes, which the compiler is
// told (-mincoming-stack-boundary=2), so that a function that keeps 32-byte
// vectors on the stack aligns its own frame.
// Everything here stays in an anonymous namespace, so that no inline code
// built for AVX2 can be picked by the linker for the SSE2 path.
#include <immintrin.h>

#include "engine/kernels/LineGroups.h"

namespace {

struct Avx2Lanes {
  using V = __m256;
  static constexpr int Lanes = 8;
  static constexpr bool TwoStages = true;
  static V Load(const float* at) { return _mm256_loadu_ps(at); }
  static void Store(float* at, V v) { _mm256_storeu_ps(at, v); }
  static V Set1(float x) { return _mm256_set1_ps(x); }
  static V Zero() { return _mm256_setzero_ps(); }
  static V Add(V a, V b) { return _mm256_add_ps(a, b); }
  static V Sub(V a, V b) { return _mm256_sub_ps(a, b); }
  static V Mul(V a, V b) { return _mm256_mul_ps(a, b); }
  static void Transpose4(const float* at, ptrdiff_t lineStride, __m128* v) {
    __m128 r0 = _mm_loadu_ps(at), r1 = _mm_loadu_ps(at + lineStride);
    __m128 r2 = _mm_loadu_ps(at + 2 * lineStride), r3 = _mm_loadu_ps(at + 3 * lineStride);
    _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
    v[0] = r0, v[1] = r1, v[2] = r2, v[3] = r3;
  }
  // Four consecutive elements of eight lines, one element per register.
  static void LoadTransposed(const float* at, ptrdiff_t lineStride, V* v) {
    __m128 low[4], high[4];
    Transpose4(at, lineStride, low);
    Transpose4(at + 4 * lineStride, lineStride, high);
    for (int t = 0; t < 4; ++t) v[t] = _mm256_insertf128_ps(_mm256_castps128_ps256(low[t]), high[t], 1);
  }
  static void StoreTransposed(float* at, ptrdiff_t lineStride, const V* v) {
    __m128 r[4], s[4];
    for (int t = 0; t < 4; ++t) {
      r[t] = _mm256_castps256_ps128(v[t]);
      s[t] = _mm256_extractf128_ps(v[t], 1);
    }
    _MM_TRANSPOSE4_PS(r[0], r[1], r[2], r[3]);
    _MM_TRANSPOSE4_PS(s[0], s[1], s[2], s[3]);
    for (int t = 0; t < 4; ++t) {
      _mm_storeu_ps(at + t * lineStride, r[t]);
      _mm_storeu_ps(at + (4 + t) * lineStride, s[t]);
    }
  }
};

#include "engine/kernels/LineLanes.h"

}  // namespace

void TransformGroupAvx2(const ChirpPlan& plan, const LanePlan& lanePlan, LaneScratch* scratch,
                        int centre, int inverse, const LineGroup& group) {
  LineLanes<Avx2Lanes>::Transform(plan, lanePlan, scratch, centre, inverse, group);
}
