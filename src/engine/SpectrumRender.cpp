#include "engine/SpectrumRender.h"

#include "engine/EngineMemory.h"
#include "engine/LineKernel.h"
#include "engine/RenderSteps.h"

namespace {

struct RenderBuffers {
  float* planes[MaxPlaneBuffers];
  int planeCount;
  float* imaginary;
};

void FreeBuffers(RenderBuffers* buffers) {
  for (int p = 0; p < buffers->planeCount; ++p) EngineFree(buffers->planes[p]);
  EngineFree(buffers->imaginary);
  *buffers = RenderBuffers{};
}

OSErr AllocateBuffers(RenderBuffers* buffers, int planeCount, uint64_t samples) {
  *buffers = RenderBuffers{};
  for (int p = 0; p < planeCount; ++p) {
    buffers->planes[p] = static_cast<float*>(EngineAllocate(samples, sizeof(float)));
    if (buffers->planes[p] == nullptr) {
      FreeBuffers(buffers);
      return memFullErr;
    }
    buffers->planeCount = p + 1;
  }
  buffers->imaginary = static_cast<float*>(EngineAllocate(samples, sizeof(float)));
  if (buffers->imaginary == nullptr) {
    FreeBuffers(buffers);
    return memFullErr;
  }
  return noErr;
}

// The vector kernels read each plane just before it is transformed, so that
// no long stretch of reading comes before the first stop poll; the planes
// that pass through are read last. The floats are the same.
OSErr TransformColourPlanes(InstanceData* instance, const SampleLayout& layout,
                            RenderBuffers* buffers, bool readEach) {
  FilterRecord* record = instance->filterRecord;
  const int colour = TransformedPlaneCount(record->imageMode, layout.planes);
  for (int p = 0; p < colour; ++p) {
    if (readEach) ReadPlaneSse2(layout, p, buffers->planes[p]);
    const OSErr err = TransformColourPlane(instance, layout.width, layout.height, buffers->planes[p],
                                            buffers->imaginary);
    if (err != noErr) return err;
    if (StopRequested(instance)) return userCanceledErr;
    if (record->progressProc != nullptr) record->progressProc(p + 1, layout.planes);
  }
  for (int p = colour; readEach && p < buffers->planeCount; ++p)
    ReadPlaneSse2(layout, p, buffers->planes[p]);
  return noErr;
}

}  // namespace

void DefaultColumnBytes(InstanceData* instance) {
  FilterRecord* record = instance->filterRecord;
  const int32 pixelBytes = int32(record->planes) * BytesPerSample(record->imageMode);
  if (record->inColumnBytes <= 0) record->inColumnBytes = pixelBytes;
  if (record->outColumnBytes <= 0) record->outColumnBytes = pixelBytes;
}

void RenderSpectrum(InstanceData* instance) {
  SetResult(instance, noErr);
  if (instance->filterRecord == nullptr) {
    SetResult(instance, filterBadParameters);
    return;
  }
  DefaultColumnBytes(instance);
  const SampleLayout layout = LayoutOf(instance);
  if (layout.width <= 0 || layout.height <= 0 || layout.planes <= 0) return;
  if (layout.inData == nullptr || layout.outData == nullptr) {
    SetResult(instance, filterBadParameters);
    return;
  }
  const int bufferCount = layout.planes < MaxPlaneBuffers ? layout.planes : MaxPlaneBuffers;
  RenderBuffers buffers;
  OSErr err = AllocateBuffers(&buffers, bufferCount, uint64_t(layout.width) * layout.height);
  const bool scalar = ActiveLineKernel() == LineKernel::Scalar;
  if (err == noErr) {
    if (scalar) ReadPlanes(layout, buffers.planes, bufferCount);
    err = TransformColourPlanes(instance, layout, &buffers, !scalar);
  }
  if (err == noErr) (scalar ? WritePlanes : WritePlanesSse2)(layout, buffers.planes, bufferCount);
  FreeBuffers(&buffers);
  SetResult(instance, err);
}
