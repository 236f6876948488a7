/*
 * Runs a two-dimensional transform as two passes over contiguous rows, with a transposition
 * between them that turns columns into rows. Real and imaginary parts stay in separate planes of
 * the same shape. The first step that does not succeed ends the sequence, and nothing done before
 * it is rolled back.
 */
#include <cstring>

#include "engine/memory/EngineMemory.h"
#include "engine/reference/ScalarSteps.h"

RenderStatus TransformLines(const RenderHooks* hooks, int centre, int inverse, int32_t length,
                            int32_t lines, float* re, float* im) {
  // A single sample is its own transform; only longer lines need a plan.
  ChirpPlan plan{};
  const bool planned = length >= 2;
  if (planned && CreateChirpPlan(&plan, length, length) != 0) return RenderNoMemory;
  for (int32_t i = 0; i < lines; ++i) {
    if (i % StopPollInterval == 0 && StopRequested(hooks)) {
      if (planned) ReleaseChirpPlan(&plan);
      return RenderStopped;
    }
    // Both factors are widened before the product, since 50000 lines of 50000 samples would
    // overflow 32 bits.
    const size_t start = size_t(i) * size_t(length);
    if (planned) TransformLine(&plan, centre, inverse, re + start, im + start);
  }
  if (planned) ReleaseChirpPlan(&plan);
  return RenderDone;
}

int TransposePlane(int w, int h, float* plane) {
  float* temporary = static_cast<float*>(EngineAllocate(uint64_t(w) * uint64_t(h), sizeof(float)));
  if (temporary == nullptr) return 1;
  for (int i = 0; i < h; ++i) {
    const float* row = plane + size_t(i) * size_t(w);
    // With w = 3 and h = 2, the element at row 0, column 2 moves from index 2 to 2 * 2 + 0 = 4.
    for (int j = 0; j < w; ++j) temporary[size_t(j) * size_t(h) + i] = row[j];
  }
  std::memcpy(plane, temporary, size_t(w) * size_t(h) * sizeof(float));
  EngineFree(temporary);
  return 0;
}

RenderStatus Transform2D(const RenderHooks* hooks, int centre, int inverse, int w, int h,
                         float* re, float* im) {
  const RenderStatus status = TransformLines(hooks, centre, inverse, w, h, re, im);
  if (status != RenderDone) return status;
  if (TransposePlane(w, h, re) != 0 || TransposePlane(w, h, im) != 0) return RenderNoMemory;
  // Length and line count swap here because each row now holds a former column.
  return TransformLines(hooks, centre, inverse, h, w, re, im);
}
