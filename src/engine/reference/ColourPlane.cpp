#include "engine/reference/ScalarSteps.h"
#if defined(SPECTRAVELLE_VECTOR_KERNELS)
#include "engine/render/VectorColourPlane.h"
#endif

namespace {

// The plain steps: the imaginary plane cleared, rows, transposition,
// columns, and back.
RenderStatus ScalarSpectrum(const LineKernel& kernel, const RenderHooks& hooks, int32_t w,
                            int32_t h, float* plane, float* imaginary) {
  const size_t count = size_t(w) * size_t(h);
  for (size_t k = 0; k < count; ++k) imaginary[k] = 0.0f;
  const RenderStatus status = Transform2D(kernel, nullptr, &hooks, 1, 0, w, h, plane, imaginary);
  if (status != RenderDone) return status;
  if (TransposePlane(kernel, h, w, plane) != 0 || TransposePlane(kernel, h, w, imaginary) != 0)
    return RenderNoMemory;
  return RenderDone;
}

}  // namespace

RenderStatus TransformColourPlane(const LineKernel& kernel, WorkerPool* pool,
                                  const RenderHooks& hooks, int32_t w, int32_t h, float* plane,
                                  float* imaginary) {
  const size_t count = size_t(w) * size_t(h);
#if defined(SPECTRAVELLE_VECTOR_KERNELS)
  const bool scalar = kernel.transformGroup == nullptr;
  const RenderStatus status = scalar ? ScalarSpectrum(kernel, hooks, w, h, plane, imaginary)
                                     : VectorSpectrum(kernel, pool, &hooks, w, h, plane, imaginary);
#else
  (void)pool;
  const RenderStatus status = ScalarSpectrum(kernel, hooks, w, h, plane, imaginary);
#endif
  if (status != RenderDone) return status;
  const int brightness = BrightnessNow(hooks);
#if defined(SPECTRAVELLE_VECTOR_KERNELS) && !defined(__aarch64__)
  if (!scalar) {
    StoreMagnitudeSse2(plane, imaginary, count, brightness);
    return RenderDone;
  }
#endif
  StoreMagnitude(plane, imaginary, count, brightness);
  return RenderDone;
}
