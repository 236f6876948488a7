/*
 * A null transformGroup is what sends both steps to the reference code; any other kernel
 * transforms the planes in place through its own passes. Each pass hands back a status, and one
 * that is not RenderDone ends the step at once, leaving the planes half way.
 */
#include "KernelPlanes.h"

#include <vector>

#include "engine/reference/ScalarSteps.h"
#if defined(SPECTRAVELLE_VECTOR_KERNELS)
#if !defined(__aarch64__)
#include <emmintrin.h>

#include "engine/kernels/MagnitudeSse2.h"
#endif
#include "engine/render/VectorColourPlane.h"
#include "engine/threads/LinePass.h"
#endif

namespace {

#if defined(SPECTRAVELLE_VECTOR_KERNELS)
// The plane of h rows of w floats made into w rows of h floats.
void Transpose(int w, int h, float* plane) {
  // The copy is needed because writing in place would overwrite samples not yet read: with w = 3
  // and h = 2, index 3 (row 1, column 0) moves to index 1.
  const std::vector<float> rows(plane, plane + size_t(w) * size_t(h));
  for (int i = 0; i < h; ++i)
    for (int j = 0; j < w; ++j) plane[size_t(j) * size_t(h) + i] = rows[size_t(i) * size_t(w) + j];
}
#endif

}  // namespace

RenderStatus Transform2DByKernel(const LineKernel& kernel, WorkerPool* pool,
                                 const RenderHooks* hooks, int centre, int inverse, int w, int h,
                                 float* re, float* im) {
#if defined(SPECTRAVELLE_VECTOR_KERNELS)
  if (kernel.transformGroup != nullptr) {
    const RenderStatus status =
        TransformLinePass(kernel, pool, hooks, centre, inverse, w, h, re, im, w, 1);
    if (status != RenderDone) return status;
    Transpose(w, h, re);
    Transpose(w, h, im);
    // The former columns now lie as rows, so w and h change places. No second transposition
    // follows.
    return TransformLinePass(kernel, pool, hooks, centre, inverse, h, w, re, im, h, 1);
  }
#endif
  (void)kernel;
  (void)pool;
  return Transform2D(hooks, centre, inverse, w, h, re, im);
}

RenderStatus ColourPlaneByKernel(const LineKernel& kernel, WorkerPool* pool,
                                 const RenderHooks& hooks, int32_t w, int32_t h, float* plane,
                                 float* imaginary) {
#if defined(SPECTRAVELLE_VECTOR_KERNELS)
  if (kernel.transformGroup != nullptr) {
    const RenderStatus status = VectorSpectrum(kernel, pool, &hooks, w, h, plane, imaginary);
    if (status != RenderDone) return status;
    // Read after the transform, so that a change made during its polls still counts.
    const int brightness = BrightnessNow(hooks);
    const size_t count = size_t(w) * size_t(h);
    size_t k = 0;
#if !defined(__aarch64__)
    const __m128d factor = _mm_set1_pd(double(brightness));
    for (; k + 4 <= count; k += 4)
      _mm_storeu_ps(plane + k, MagnitudesSse2(plane + k, imaginary + k, factor));
#endif
    // Takes the 0 to 3 samples left over by the groups of four, or on ARM64, where k is still 0,
    // the whole plane.
    StoreMagnitude(plane + k, imaginary + k, count - k, brightness);
    return RenderDone;
  }
#endif
  (void)kernel;
  (void)pool;
  return TransformColourPlane(hooks, w, h, plane, imaginary);
}
