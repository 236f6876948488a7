#include "engine/SpectrumRender.h"

#include "engine/EngineMemory.h"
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

int16 CurrentBrightness(const FilterRecord* record) {
  // Read at every plane: the dialog may change it while a preview renders.
  const Parameters* parameters = ParametersOf(record);
  return parameters != nullptr ? parameters->brightness : DefaultBrightness;
}

OSErr TransformPlane(InstanceData* instance, const SampleLayout& layout, float* plane,
                     float* imaginary) {
  const int32_t w = layout.width;
  const int32_t h = layout.height;
  const size_t count = size_t(w) * size_t(h);
  for (size_t k = 0; k < count; ++k) imaginary[k] = 0.0f;
  const int status = Transform2D(instance, 1, 0, w, h, plane, imaginary);
  if (status == TransformStopped) return userCanceledErr;
  if (status != TransformDone) return memFullErr;
  if (TransposePlane(h, w, plane) != 0 || TransposePlane(h, w, imaginary) != 0) return memFullErr;
  StoreMagnitude(plane, imaginary, count, CurrentBrightness(instance->filterRecord));
  return noErr;
}

OSErr TransformColourPlanes(InstanceData* instance, const SampleLayout& layout,
                            RenderBuffers* buffers) {
  FilterRecord* record = instance->filterRecord;
  const int colour = TransformedPlaneCount(record->imageMode, layout.planes);
  for (int p = 0; p < colour; ++p) {
    const OSErr err = TransformPlane(instance, layout, buffers->planes[p], buffers->imaginary);
    if (err != noErr) return err;
    if (StopRequested(instance)) return userCanceledErr;
    if (record->progressProc != nullptr) record->progressProc(p + 1, layout.planes);
  }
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
  if (err == noErr) {
    ReadPlanes(layout, buffers.planes, bufferCount);
    err = TransformColourPlanes(instance, layout, &buffers);
  }
  if (err == noErr) WritePlanes(layout, buffers.planes, bufferCount);
  FreeBuffers(&buffers);
  SetResult(instance, err);
}
