#include "engine/MagnitudeRender.h"

#include "engine/EngineMemory.h"
#include "engine/LineKernel.h"
#include "engine/RenderSteps.h"

namespace {

// The scalar steps hold a float plane for each of the first eight planes.
// The vector kernels hold one float plane that each colour plane uses in
// turn, and the samples of every colour plane, which they make within the
// plane's column pass.
struct RenderBuffers {
  float* planes[MaxPlaneBuffers];
  int planeCount;
  float* imaginary;
  // Colour plane p's samples start at p x pixels x bytesPerSample.
  unsigned char* samples;
  int sampleBytes;  // per pixel, 0: no samples
  uint64_t pixels;
};

// The buffers of a preview render that the dialog stopped. A stop is almost
// always followed at once by a render of the same area (a slider moved, a
// drag ended), which takes them over: the stop then frees nothing, which for
// a large view would keep the dialog waiting for tens of milliseconds, and
// the next render touches no fresh pages.
RenderBuffers kept{};

// The vector kernels are done with the float planes once the last colour
// plane has its samples: they go before its poll, so that little work
// follows the last poll: the interleaving copy, and the freeing of the
// samples.
void FreeFloatPlanes(RenderBuffers* buffers) {
  for (int p = 0; p < buffers->planeCount; ++p) EngineFree(buffers->planes[p]);
  buffers->planeCount = 0;
  EngineFree(buffers->imaginary);
  buffers->imaginary = nullptr;
}

void FreeBuffers(RenderBuffers* buffers) {
  FreeFloatPlanes(buffers);
  EngineFree(buffers->samples);
  *buffers = RenderBuffers{};
}

OSErr FailAllocation(RenderBuffers* buffers) {
  FreeBuffers(buffers);
  return memFullErr;
}

// Allocates every buffer that is not there yet: none when all were taken
// over. The vector kernels free their float planes before the last poll, so
// a render stopped there hands on the samples only.
OSErr AllocateBuffers(RenderBuffers* buffers, int planeCount, uint64_t pixels, int sampleBytes) {
  buffers->pixels = pixels;
  buffers->sampleBytes = sampleBytes;
  for (int p = buffers->planeCount; p < planeCount; ++p) {
    buffers->planes[p] = static_cast<float*>(EngineAllocate(pixels, sizeof(float)));
    if (buffers->planes[p] == nullptr) return FailAllocation(buffers);
    buffers->planeCount = p + 1;
  }
  if (buffers->imaginary == nullptr)
    buffers->imaginary = static_cast<float*>(EngineAllocate(pixels, sizeof(float)));
  if (buffers->imaginary == nullptr) return FailAllocation(buffers);
  if (sampleBytes > 0 && buffers->samples == nullptr)
    buffers->samples = static_cast<unsigned char*>(EngineAllocate(pixels, size_t(sampleBytes)));
  if (sampleBytes > 0 && buffers->samples == nullptr) return FailAllocation(buffers);
  return noErr;
}

// The kept buffers when they fit this render; otherwise they are freed
// before anything new is allocated, so that the two never add up.
OSErr TakeBuffers(RenderBuffers* buffers, int planeCount, uint64_t pixels, int sampleBytes) {
  *buffers = RenderBuffers{};
  const bool fits = kept.pixels == pixels && kept.sampleBytes == sampleBytes &&
                    kept.planeCount <= planeCount;
  if (fits) {
    *buffers = kept;
    kept = RenderBuffers{};
  }
  ReleaseKeptRenderBuffers();
  return AllocateBuffers(buffers, planeCount, pixels, sampleBytes);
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

unsigned char* PlaneSamples(const RenderBuffers& buffers, const SampleLayout& layout, int p) {
  return buffers.samples + size_t(p) * size_t(buffers.pixels) * size_t(layout.bytesPerSample);
}

OSErr TransformPlane(InstanceData* instance, const SampleLayout& layout, RenderBuffers* buffers,
                     int p, bool scalar) {
  if (scalar)
    return TransformColourPlane(instance, layout.width, layout.height, buffers->planes[p],
                                buffers->imaginary);
  return TransformColourPlaneToSamples(instance, layout, p, buffers->planes[0], buffers->imaginary,
                                       PlaneSamples(*buffers, layout, p));
}

// The vector kernels read each plane's rows inside its row pass, so that no
// long stretch of reading (and of first touches of its pages) comes before
// a poll. The planes that only pass through are never read, their samples
// come back unchanged. The floats and samples are the same.
OSErr TransformColourPlanes(InstanceData* instance, const SampleLayout& layout,
                            RenderBuffers* buffers, bool scalar) {
  FilterRecord* record = instance->filterRecord;
  const int colour = TransformedPlaneCount(record->imageMode, layout.planes);
  for (int p = 0; p < colour; ++p) {
    const OSErr err = TransformPlane(instance, layout, buffers, p, scalar);
    if (err != noErr) return err;
    if (!scalar && p + 1 == colour) FreeFloatPlanes(buffers);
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
  for (int p = 0; p < colour; ++p) packed[p] = PlaneSamples(buffers, layout, p);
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
  const int colour = TransformedPlaneCount(instance->filterRecord->imageMode, layout.planes);
  RenderBuffers buffers;
  OSErr err = scalar ? TakeBuffers(&buffers, bufferCount, uint64_t(layout.width) * layout.height, 0)
                     : TakeBuffers(&buffers, colour > 0 ? 1 : 0,
                                   uint64_t(layout.width) * layout.height,
                                   colour * layout.bytesPerSample);
  if (err == noErr) {
    if (scalar) ReadPlanes(layout, buffers.planes, bufferCount);
    err = TransformColourPlanes(instance, layout, &buffers, scalar);
  }
  if (err == noErr) WriteOutput(instance, layout, buffers, scalar);
  ReturnBuffers(&buffers, err);
  SetResult(instance, err);
}

void ReleaseKeptRenderBuffers() { FreeBuffers(&kept); }
