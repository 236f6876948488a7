#include "engine/SpectrumRender.h"

#include "engine/EngineMemory.h"
#include "engine/LineKernel.h"
#include "engine/RenderSteps.h"

namespace {

struct RenderBuffers {
  float* planes[MaxPlaneBuffers];
  int planeCount;
  float* imaginary;
  // The vector kernels' samples of the last colour plane, lastSampleBytes
  // each (0: none).
  unsigned char* lastSamples;
  int lastSampleBytes;
  uint64_t samples;  // of each buffer
};

// The buffers of a preview render that the dialog stopped. A stop is almost
// always followed at once by a render of the same area (a slider moved, a
// drag ended), which takes them over: the stop then frees nothing, which for
// a large view would keep the dialog waiting for tens of milliseconds, and
// the next render touches no fresh pages.
RenderBuffers kept{};

void FreeBuffers(RenderBuffers* buffers) {
  for (int p = 0; p < buffers->planeCount; ++p) EngineFree(buffers->planes[p]);
  EngineFree(buffers->imaginary);
  EngineFree(buffers->lastSamples);
  *buffers = RenderBuffers{};
}

// Allocates every buffer that is not there yet: none when all were taken
// over. The vector kernels free the imaginary buffer before the last poll,
// so a render stopped there hands on the planes and the samples only.
OSErr AllocateBuffers(RenderBuffers* buffers, int planeCount, uint64_t samples,
                      int lastSampleBytes) {
  buffers->samples = samples;
  const int taken = buffers->planeCount;
  for (int p = 0; p < planeCount; ++p) {
    if (p >= taken)
      buffers->planes[p] = static_cast<float*>(EngineAllocate(samples, sizeof(float)));
    if (buffers->planes[p] == nullptr) {
      FreeBuffers(buffers);
      return memFullErr;
    }
    buffers->planeCount = p + 1;
  }
  if (buffers->imaginary == nullptr)
    buffers->imaginary = static_cast<float*>(EngineAllocate(samples, sizeof(float)));
  if (buffers->imaginary == nullptr) {
    FreeBuffers(buffers);
    return memFullErr;
  }
  buffers->lastSampleBytes = lastSampleBytes;
  if (lastSampleBytes == 0 || buffers->lastSamples != nullptr) return noErr;
  buffers->lastSamples = static_cast<unsigned char*>(EngineAllocate(samples, size_t(lastSampleBytes)));
  if (buffers->lastSamples == nullptr) {
    FreeBuffers(buffers);
    return memFullErr;
  }
  return noErr;
}

// The kept buffers when they fit this render; otherwise they are freed
// before anything new is allocated, so that the two never add up.
OSErr TakeBuffers(RenderBuffers* buffers, int planeCount, uint64_t samples, int lastSampleBytes) {
  *buffers = RenderBuffers{};
  if (kept.planeCount == planeCount && kept.samples == samples &&
      kept.lastSampleBytes == lastSampleBytes) {
    *buffers = kept;
    kept = RenderBuffers{};
  }
  ReleaseKeptRenderBuffers();
  return AllocateBuffers(buffers, planeCount, samples, lastSampleBytes);
}

// Only a stop asked for by the dialog keeps the buffers: the host's own
// abort, a failure or a finished render is not followed by another render,
// and nothing may stay allocated after it.
void ReturnBuffers(RenderBuffers* buffers, OSErr err) {
  if (err == userCanceledErr && LastStopFromPreview()) {
    kept = *buffers;
    *buffers = RenderBuffers{};
    return;
  }
  FreeBuffers(buffers);
}

OSErr TransformPlane(InstanceData* instance, const SampleLayout& layout, RenderBuffers* buffers,
                     int p, bool scalar, bool last, PendingSamples* pending) {
  if (scalar)
    return TransformColourPlane(instance, layout.width, layout.height, buffers->planes[p],
                                buffers->imaginary);
  return TransformColourPlanePacked(instance, layout, p, buffers->planes[p], buffers->imaginary,
                                    last ? buffers->lastSamples : nullptr, pending);
}

// The vector kernels read each plane's rows inside its row pass, so that no
// long stretch of reading (and of first touches of its pages) comes before
// a poll, and make its samples within the passes (the last colour plane's
// within its own column pass), so that little work follows the last poll:
// the interleaving copy, and the freeing of the planes (the imaginary one
// goes before it).
// The planes that only pass through are never read, their samples come back
// unchanged. The floats and samples are the same.
OSErr TransformColourPlanes(InstanceData* instance, const SampleLayout& layout,
                            RenderBuffers* buffers, bool scalar) {
  FilterRecord* record = instance->filterRecord;
  const int colour = TransformedPlaneCount(record->imageMode, layout.planes);
  PendingSamples pending{};
  for (int p = 0; p < colour; ++p) {
    const OSErr err = TransformPlane(instance, layout, buffers, p, scalar, p + 1 == colour, &pending);
    if (err != noErr) return err;
    if (!scalar && p + 1 == colour) {
      EngineFree(buffers->imaginary);
      buffers->imaginary = nullptr;
    }
    if (StopRequested(instance)) return userCanceledErr;
    if (record->progressProc != nullptr) record->progressProc(p + 1, layout.planes);
  }
  return noErr;
}

void WriteOutput(const InstanceData* instance, const SampleLayout& layout,
                 const RenderBuffers& buffers, bool scalar) {
  if (scalar) {
    WritePlanes(layout, buffers.planes, buffers.planeCount);
    return;
  }
  const int colour = TransformedPlaneCount(instance->filterRecord->imageMode, layout.planes);
  const unsigned char* packed[MaxPlaneBuffers];
  for (int p = 0; p < buffers.planeCount; ++p)
    packed[p] = reinterpret_cast<const unsigned char*>(buffers.planes[p]);
  if (colour > 0) packed[colour - 1] = buffers.lastSamples;
  WritePackedPlanesSse2(layout, packed, colour);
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
  const bool scalar = ActiveLineKernel() == LineKernel::Scalar;
  RenderBuffers buffers;
  OSErr err = TakeBuffers(&buffers, bufferCount, uint64_t(layout.width) * layout.height,
                          scalar ? 0 : layout.bytesPerSample);
  if (err == noErr) {
    if (scalar) ReadPlanes(layout, buffers.planes, bufferCount);
    err = TransformColourPlanes(instance, layout, &buffers, scalar);
  }
  if (err == noErr) WriteOutput(instance, layout, buffers, scalar);
  ReturnBuffers(&buffers, err);
  SetResult(instance, err);
}

void ReleaseKeptRenderBuffers() { FreeBuffers(&kept); }
