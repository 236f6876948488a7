/*
 * Turns a colour plane into its magnitude spectrum in place, through one whole-plane transform.
 */
#include "engine/reference/ScalarSteps.h"

RenderStatus TransformColourPlane(const RenderHooks& hooks, int32_t w, int32_t h, float* plane,
                                  float* imaginary) {
  const size_t count = size_t(w) * size_t(h);
  for (size_t k = 0; k < count; ++k) imaginary[k] = 0.0f;
  const RenderStatus status = Transform2D(&hooks, 1, 0, w, h, plane, imaginary);
  if (status != RenderDone) return status;
  // Both parts are transposed alike, because StoreMagnitude pairs them by index.
  if (TransposePlane(h, w, plane) != 0 || TransposePlane(h, w, imaginary) != 0)
    return RenderNoMemory;
  StoreMagnitude(plane, imaginary, count, BrightnessNow(hooks));
  return RenderDone;
}
