// The SSE2 line groups: every 32-bit x86 host has SSE2, and it is the
// baseline of x86-64. Loads and stores are unaligned ones: hosts call the
// plug-in with a stack aligned to only 4 bytes.
#include <emmintrin.h>

#include "engine/kernels/LineGroups.h"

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

#include "engine/kernels/LineLanes.h"

}  // namespace

void TransformGroupSse2(const ChirpPlan& plan, const LanePlan& lanePlan, LaneScratch* scratch,
                        int centre, int inverse, const LineGroup& group) {
  LineLanes<Sse2Lanes>::Transform(plan, lanePlan, scratch, centre, inverse, group);
}
