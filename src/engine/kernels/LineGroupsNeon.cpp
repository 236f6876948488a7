// The NEON line groups of the ARM64 plug-in: every ARM64 processor has NEON.
// Four float lanes, one line each, through the same steps as the SSE2
// groups. Multiplies and adds stay apart (no fused multiply-add), so each
// lane gives the scalar steps' bits.
#include <arm_neon.h>

#include "engine/kernels/LineGroups.h"

namespace {

struct NeonLanes {
  using V = float32x4_t;
  static constexpr int Lanes = 4;
  // Thirty-two registers hold two stages at once without spilling.
  static constexpr bool TwoStages = true;
  static V Load(const float* at) { return vld1q_f32(at); }
  static void Store(float* at, V v) { vst1q_f32(at, v); }
  static V Set1(float x) { return vdupq_n_f32(x); }
  static V Zero() { return vdupq_n_f32(0.0f); }
  static V Add(V a, V b) { return vaddq_f32(a, b); }
  static V Sub(V a, V b) { return vsubq_f32(a, b); }
  static V Mul(V a, V b) { return vmulq_f32(a, b); }
  // Four registers of four lanes turned a quarter: lane l of register t
  // becomes lane t of register l.
  static void Transpose(V r0, V r1, V r2, V r3, V* v) {
    const float32x4x2_t a = vtrnq_f32(r0, r1);  // r0[0] r1[0] r0[2] r1[2] | r0[1] r1[1] r0[3] r1[3]
    const float32x4x2_t b = vtrnq_f32(r2, r3);
    v[0] = vcombine_f32(vget_low_f32(a.val[0]), vget_low_f32(b.val[0]));
    v[1] = vcombine_f32(vget_low_f32(a.val[1]), vget_low_f32(b.val[1]));
    v[2] = vcombine_f32(vget_high_f32(a.val[0]), vget_high_f32(b.val[0]));
    v[3] = vcombine_f32(vget_high_f32(a.val[1]), vget_high_f32(b.val[1]));
  }
  // Four consecutive elements of four lines, one element per register.
  static void LoadTransposed(const float* at, ptrdiff_t lineStride, V* v) {
    Transpose(vld1q_f32(at), vld1q_f32(at + lineStride), vld1q_f32(at + 2 * lineStride),
              vld1q_f32(at + 3 * lineStride), v);
  }
  static void StoreTransposed(float* at, ptrdiff_t lineStride, const V* v) {
    V r[4];
    Transpose(v[0], v[1], v[2], v[3], r);
    vst1q_f32(at, r[0]);
    vst1q_f32(at + lineStride, r[1]);
    vst1q_f32(at + 2 * lineStride, r[2]);
    vst1q_f32(at + 3 * lineStride, r[3]);
  }
};

#include "engine/kernels/LineLanes.h"

}  // namespace

void TransformGroupNeon(const ChirpPlan& plan, const LanePlan& lanePlan, LaneScratch* scratch,
                        int centre, int inverse, const LineGroup& group) {
  LineLanes<NeonLanes>::Transform(plan, lanePlan, scratch, centre, inverse, group);
}
