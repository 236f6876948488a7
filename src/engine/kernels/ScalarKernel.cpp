// The render of the scalar kernel: every plane read into a float buffer of
// its own first, each colour plane transformed in place, its rows and then
// its columns, then all written.
#include "engine/kernels/ScalarKernel.h"

#include "engine/memory/EngineMemory.h"
#include "engine/render/RenderWorkspace.h"
#include "engine/render/SpectrumRender.h"
#include "engine/samples/SampleConversion.h"
#include "engine/transform/ChirpTransform.h"

namespace {

// The centred forward transform of `lines` lines of `length` samples: line i
// starts at i x lineStride, its element j lies j x elementStride further. A
// line whose elements lie apart is transformed in a buffer of its own.
// Polls the stop at lines 0, 200, 400, ... A length of 1 is the identity.
RenderStatus TransformStridedLines(const RenderHooks& hooks, int32_t length, int32_t lines,
                                   float* re, float* im, ptrdiff_t lineStride,
                                   ptrdiff_t elementStride) {
  ChirpPlan plan{};
  const bool planned = length >= 2;
  if (planned && CreateChirpPlan(&plan, length, length) != 0) return RenderNoMemory;
  float* line = nullptr;
  if (planned && elementStride != 1) {
    line = static_cast<float*>(EngineAllocate(2 * uint64_t(length), sizeof(float)));
    if (line == nullptr) {
      ReleaseChirpPlan(&plan);
      return RenderNoMemory;
    }
  }
  RenderStatus status = RenderDone;
  for (int32_t i = 0; i < lines; ++i) {
    if (i % StopPollInterval == 0 && StopRequested(&hooks)) {
      status = RenderStopped;
      break;
    }
    if (!planned) continue;
    float* lineRe = re + i * lineStride;
    float* lineIm = im + i * lineStride;
    if (line == nullptr) {
      TransformLine(&plan, 1, 0, lineRe, lineIm);
      continue;
    }
    float* const lineImCopy = line + length;
    for (int32_t j = 0; j < length; ++j) {
      line[j] = lineRe[j * elementStride];
      lineImCopy[j] = lineIm[j * elementStride];
    }
    TransformLine(&plan, 1, 0, line, lineImCopy);
    for (int32_t j = 0; j < length; ++j) {
      lineRe[j * elementStride] = line[j];
      lineIm[j * elementStride] = lineImCopy[j];
    }
  }
  EngineFree(line);
  if (planned) ReleaseChirpPlan(&plan);
  return status;
}

// A colour plane of w x h samples (row-major) replaced by its centred
// magnitude spectrum, the imaginary plane cleared first; the brightness is
// read from the hooks once the columns are done.
RenderStatus TransformColourPlane(const RenderHooks& hooks, int32_t w, int32_t h, float* plane,
                                  float* imaginary) {
  const size_t count = size_t(w) * size_t(h);
  for (size_t k = 0; k < count; ++k) imaginary[k] = 0.0f;
  RenderStatus status = TransformStridedLines(hooks, w, h, plane, imaginary, w, 1);
  if (status == RenderDone) status = TransformStridedLines(hooks, h, w, plane, imaginary, 1, w);
  if (status != RenderDone) return status;
  StoreMagnitude(plane, imaginary, count, BrightnessNow(hooks));
  return RenderDone;
}

// One thread: the plain steps are what the vector kernels are held to, and
// what a processor without them runs, not a way to be fast.
RenderStatus RenderWithScalarSteps(const LineKernel&, const SampleLayout& layout,
                                   const RenderHooks& hooks, RenderWorkspace* workspace, int) {
  const int bufferCount = layout.planes < MaxPlaneBuffers ? layout.planes : MaxPlaneBuffers;
  const uint64_t pixels = uint64_t(layout.width) * uint64_t(layout.height);
  if (!FitRenderWorkspace(workspace, bufferCount, pixels, 0)) return RenderNoMemory;
  ReadPlanes(layout, workspace->planes, bufferCount);
  for (int p = 0; p < layout.colourPlanes; ++p) {
    RenderStatus status =
        TransformColourPlane(hooks, layout.width, layout.height, workspace->planes[p],
                             workspace->imaginary);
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
