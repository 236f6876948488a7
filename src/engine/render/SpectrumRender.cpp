#include "engine/render/SpectrumRender.h"

#include "engine/threads/FloatState.h"

RenderStatus FinishColourPlane(const SampleLayout& layout, const RenderHooks& hooks, int p) {
  if (StopRequested(&hooks)) return RenderStopped;
  ReportProgress(hooks, p + 1, layout.planes);
  return RenderDone;
}

RenderStatus RenderMagnitudeSpectrum(const LineKernel& kernel, const SampleLayout& layout,
                                     const RenderHooks& hooks, RenderWorkspace* workspace,
                                     int threads) {
  if (layout.width <= 0 || layout.height <= 0 || layout.planes <= 0) return RenderDone;
  if (layout.inData == nullptr || layout.outData == nullptr) return RenderRefused;
  // Whatever state the caller computes in, the render has its own, and the
  // caller gets its own back.
  RenderFloatScope floats;
  SampleLayout checked = layout;
  // At most eight planes have float buffers, and never more than there are.
  if (checked.colourPlanes > checked.planes) checked.colourPlanes = checked.planes;
  if (checked.colourPlanes > MaxPlaneBuffers) checked.colourPlanes = MaxPlaneBuffers;
  if (checked.colourPlanes < 0) checked.colourPlanes = 0;
  const RenderStatus status = kernel.render(kernel, checked, hooks, workspace, threads);
  // The planes that pass through (alpha, extra planes) are done with the
  // write; without this a host's progress bar would stop short of its end.
  if (status == RenderDone && checked.colourPlanes < checked.planes)
    ReportProgress(hooks, checked.planes, checked.planes);
  return status;
}
