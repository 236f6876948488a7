#include "engine/EngineMemory.h"
#include "engine/LineKernel.h"
#include "engine/RenderSteps.h"

namespace {

// Groups of lanes start at multiples of the lane count, so every line that
// the scalar pass polls at begins a group.
static_assert(StopPollInterval % 8 == 0, "a poll line must begin a lane group");

using GroupKernel = void (*)(const ChirpPlan&, LanePlan*, int, int, const LineGroup&);

GroupKernel GroupKernelOf(LineKernel kernel) {
#if defined(SPECTRAVELLE_AVX2)
  if (kernel == LineKernel::Avx2) return TransformGroupAvx2;
#endif
  (void)kernel;
  return TransformGroupSse2;
}

int StopPass(InstanceData* instance) {
  SetResult(instance, userCanceledErr);
  return TransformStopped;
}

}  // namespace

int TransformLinePass(InstanceData* instance, int centre, int inverse, int32_t length,
                      int32_t lines, float* re, float* im, ptrdiff_t lineStride,
                      ptrdiff_t elementStride) {
  const LineKernel kernel = ActiveLineKernel();
  const int lanes = LanesOf(kernel);
  const bool planned = length >= 2;
  ChirpPlan plan{};
  LanePlan lanePlan{};
  if (planned && CreateChirpPlan(&plan, length, length) != 0) return TransformNoMemory;
  if (planned && CreateLanePlan(&lanePlan, plan, lanes) != 0) {
    ReleaseChirpPlan(&plan);
    return TransformNoMemory;
  }
  const GroupKernel run = GroupKernelOf(kernel);
  int status = TransformDone;
  for (int32_t i = 0; i < lines && status == TransformDone; i += lanes) {
    if (i % StopPollInterval == 0 && StopRequested(instance)) status = StopPass(instance);
    if (status != TransformDone || !planned) continue;
    const int32_t count = lines - i < lanes ? lines - i : lanes;
    const ptrdiff_t start = ptrdiff_t(i) * lineStride;
    run(plan, &lanePlan, centre, inverse,
        LineGroup{re + start, im + start, elementStride, lineStride, count});
  }
  if (planned) {
    ReleaseLanePlan(&lanePlan);
    ReleaseChirpPlan(&plan);
  }
  return status;
}
