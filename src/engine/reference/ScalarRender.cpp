// The render of the scalar steps: every plane read into a float buffer of its
// own first, each colour plane transformed in place, then all written.
#include "engine/render/RenderWorkspace.h"
#include "engine/render/SpectrumRender.h"
#include "engine/reference/ScalarSteps.h"

namespace {

// One thread: the scalar steps are the reference, not a way to be fast.
RenderStatus RenderWithScalarSteps(const LineKernel& kernel, const SampleLayout& layout,
                                   const RenderHooks& hooks, RenderWorkspace* workspace, int) {
  const int bufferCount = layout.planes < MaxPlaneBuffers ? layout.planes : MaxPlaneBuffers;
  const uint64_t pixels = uint64_t(layout.width) * uint64_t(layout.height);
  if (!FitRenderWorkspace(workspace, bufferCount, pixels, 0)) return RenderNoMemory;
  ReadPlanes(layout, workspace->planes, bufferCount);
  for (int p = 0; p < layout.colourPlanes; ++p) {
    RenderStatus status = TransformColourPlane(kernel, nullptr, hooks, layout.width, layout.height,
                                               workspace->planes[p], workspace->imaginary);
    if (status != RenderDone) return status;
    status = FinishColourPlane(layout, hooks, p);
    if (status != RenderDone) return status;
  }
  WritePlanes(layout, workspace->planes, workspace->planeCount);
  return RenderDone;
}

const LineKernel scalarKernel{LineKernelId::Scalar, "scalar", 1, nullptr, &RenderWithScalarSteps};

}  // namespace

const LineKernel& ScalarLineKernel() { return scalarKernel; }
