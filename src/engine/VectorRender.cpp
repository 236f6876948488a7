/*
 * Renders with a vector kernel, one colour plane after another. Every plane passes through the
 * same float buffers and leaves its finished samples in a block of its own; only when all are done
 * are the blocks interleaved into the output, so a stop or failure leaves the output untouched.
 */
#include "engine/VectorRender.h"

#include "engine/SpectrumRender.h"
#include "engine/VectorColourPlane.h"
#include "engine/VectorSampleSteps.h"

namespace {

unsigned char* PlaneSamples(const RenderWorkspace& workspace, const SampleLayout& layout, int p) {
  return workspace.samples +
         size_t(p) * size_t(workspace.pixels) * size_t(layout.bytesPerSample);
}

}  // namespace

RenderStatus RenderWithLanes(const LineKernel& kernel, const SampleLayout& layout,
                             const RenderHooks& hooks, RenderWorkspace* workspace) {
  const int colour = layout.colourPlanes;
  const uint64_t pixels = uint64_t(layout.width) * uint64_t(layout.height);
  // The sample size covers all colour planes together: 3 planes of 2 bytes ask for 6 bytes per
  // pixel.
  if (!FitRenderWorkspace(workspace, colour > 0 ? 1 : 0, pixels, colour * layout.bytesPerSample))
    return RenderNoMemory;
  for (int p = 0; p < colour; ++p) {
    RenderStatus status =
        TransformColourPlaneToSamples(kernel, layout, hooks, p, workspace->planes[0],
                                      workspace->imaginary, PlaneSamples(*workspace, layout, p));
    // An early return frees nothing here: the buffers stay in the workspace for its owner.
    if (status != RenderDone) return status;
    // Done with the floats: they go before the last poll, so that little
    // work follows it (the interleaving copy, and the freeing of the samples).
    if (p + 1 == colour) ReleaseFloatPlanes(workspace);
    status = FinishColourPlane(layout, hooks, p);
    if (status != RenderDone) return status;
  }
  const unsigned char* packed[MaxPlaneBuffers];
  for (int p = 0; p < colour; ++p) packed[p] = PlaneSamples(*workspace, layout, p);
  WritePackedPlanes(layout, packed, colour);
  return RenderDone;
}
