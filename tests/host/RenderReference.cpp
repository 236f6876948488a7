/*
 * Renders tightly packed copies of the samples once, on one thread count argument of 1, and
 * returns the output buffer, or an empty vector when the status is not RenderDone.
 */
#include "RenderReference.h"

#include "api/ImageMode.h"
#include "engine/kernels/LineKernel.h"
#include "engine/render/SpectrumRender.h"

namespace {
// The hook's context pointer goes unused, so the brightness reaches the engine through this
// variable: set it before the render, and let no two renders overlap.
int32_t brightnessOfReference = 0;
int32_t ReferenceBrightness(void*) { return brightnessOfReference; }
}  // namespace

std::vector<uint8_t> ReferenceSpectrum(const std::vector<uint8_t>& samples, int width, int height,
                                       int planes, int16 imageMode, int16 brightness) {
  // out starts as a copy, so bytes that the render does not write keep their input values.
  std::vector<uint8_t> in = samples, out = samples;
  const int bytes = BytesPerSample(imageMode);
  SampleLayout layout{};
  layout.inData = in.data();
  layout.outData = out.data();
  layout.inRowBytes = layout.outRowBytes = ptrdiff_t(width) * planes * bytes;
  layout.inColumnBytes = layout.outColumnBytes = planes * bytes;
  layout.width = width;
  layout.height = height;
  layout.planes = planes;
  layout.colourPlanes = TransformedPlaneCount(imageMode, planes);
  layout.bytesPerSample = bytes;
  brightnessOfReference = brightness;
  const RenderHooks hooks{nullptr, nullptr, nullptr, &ReferenceBrightness};
  RenderWorkspace workspace{};
  const RenderStatus status =
      RenderMagnitudeSpectrum(ProcessorLineKernel(), layout, hooks, &workspace, 1);
  ReleaseRenderWorkspace(&workspace);
  if (status != RenderDone) out.clear();
  return out;
}
