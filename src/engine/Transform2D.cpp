/*
 * Transforms a complex plane, held as separate real and imaginary floats, by transforming its
 * rows, transposing both parts, then transforming the former columns as rows. The work is done in
 * place, and on success the planes stay transposed, as w lines of h samples. Stops are polled
 * between lines, and a stop or a failed allocation can leave the planes half done. Whether the
 * latest poll stopped for the preview is kept in a file-wide flag.
 */
#include <cstring>

#include "engine/EngineMemory.h"
#include "engine/LineKernel.h"
#include "engine/MagnitudeRender.h"
#include "engine/PreviewPoll.h"
#include "engine/RenderSteps.h"

namespace {

void NegateOddSamples(int32_t n, float* re, float* im) {
  for (int32_t j = 1; j < n; j += 2) {
    // Subtracting from zero keeps a zero sample at +0, where unary minus would give -0.
    re[j] = 0.0f - re[j];
    im[j] = 0.0f - im[j];
  }
}

bool stopFromPreview = false;

}  // namespace

void SetResult(InstanceData* instance, OSErr result) {
  if (instance->result != nullptr) *instance->result = result;
}

bool StopRequested(InstanceData* instance) {
  // Set anew by each poll, so the flag tells of the latest one only; a preview stop returns before
  // abortProc is called.
  stopFromPreview = PumpPreviewMessages() != 0;
  if (stopFromPreview) return true;
  const FilterRecord* record = instance->filterRecord;
  return record != nullptr && record->abortProc != nullptr && record->abortProc() != 0;
}

bool LastStopFromPreview() { return stopFromPreview; }

void TransformLine(ChirpPlan* plan, int centre, int inverse, float* re, float* im) {
  const int32_t n = plan->length;
  if (centre) NegateOddSamples(n, re, im);
  ChirpTransform(plan, inverse, re, im);
  if (centre) NegateOddSamples(n, re, im);
}

int TransformLines(InstanceData* instance, int centre, int inverse, int32_t length,
                   int32_t lines, float* re, float* im) {
  if (ActiveLineKernel() != LineKernel::Scalar)
    return TransformLinePass(instance, centre, inverse, length, lines, re, im, length, 1);
  // A single sample is its own transform; only longer lines need a plan.
  ChirpPlan plan{};
  const bool planned = length >= 2;
  if (planned && CreateChirpPlan(&plan, length, length) != 0) return TransformNoMemory;
  for (int32_t i = 0; i < lines; ++i) {
    // True at i = 0 as well, so a stop already pending ends the pass before any line is touched.
    if (i % StopPollInterval == 0 && StopRequested(instance)) {
      SetResult(instance, userCanceledErr);
      if (planned) ReleaseChirpPlan(&plan);
      return TransformStopped;
    }
    const size_t start = size_t(i) * size_t(length);
    if (planned) TransformLine(&plan, centre, inverse, re + start, im + start);
  }
  if (planned) ReleaseChirpPlan(&plan);
  return TransformDone;
}

int TransposePlane(int w, int h, float* plane) {
  float* temporary = static_cast<float*>(EngineAllocate(uint64_t(w) * uint64_t(h), sizeof(float)));
  if (temporary == nullptr) return 1;
  if (ActiveLineKernel() != LineKernel::Scalar) {
    TransposeBlocked(w, h, plane, temporary);
  } else {
    for (int i = 0; i < h; ++i) {
      const float* row = plane + size_t(i) * size_t(w);
      // With w = 4 and h = 3, row 1, column 2 moves from index 6 to 2 * 3 + 1 = 7.
      for (int j = 0; j < w; ++j) temporary[size_t(j) * size_t(h) + i] = row[j];
    }
  }
  std::memcpy(plane, temporary, size_t(w) * size_t(h) * sizeof(float));
  EngineFree(temporary);
  return 0;
}

int Transform2D(InstanceData* instance, int centre, int inverse, int w, int h, float* re,
                float* im) {
  int status = TransformLines(instance, centre, inverse, w, h, re, im);
  if (status != TransformDone) return status;
  if (TransposePlane(w, h, re) != 0 || TransposePlane(w, h, im) != 0) return TransformNoMemory;
  return TransformLines(instance, centre, inverse, h, w, re, im);
}
