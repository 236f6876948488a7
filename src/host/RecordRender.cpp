#include "engine/records/RecordRender.h"

#include "api/ImageMode.h"
#include "api/InstanceData.h"
#include "engine/kernels/LineKernel.h"
#include "engine/threads/RenderThreads.h"
#include "engine/render/SpectrumRender.h"

namespace {

struct RecordHooks {
  const FilterRecord* record;
  DialogPoll* dialog;
};

bool Stop(void* context) {
  auto* hooks = static_cast<RecordHooks*>(context);
  if (hooks->dialog != nullptr && hooks->dialog->poll != nullptr && hooks->dialog->poll(hooks->dialog->context) != 0) {
    hooks->dialog->stopped = true;
    return true;
  }
  const FilterRecord* record = hooks->record;
  return record->abortProc != nullptr && record->abortProc() != 0;
}

void Progress(void* context, int32_t done, int32_t total) {
  const FilterRecord* record = static_cast<RecordHooks*>(context)->record;
  if (record->progressProc != nullptr) record->progressProc(done, total);
}

int32_t Brightness(void* context) {
  // Read anew each time: the dialog may change it while a preview renders.
  const Parameters* parameters = ParametersOf(static_cast<RecordHooks*>(context)->record);
  return parameters != nullptr ? parameters->brightness : DefaultBrightness;
}

OSErr ResultOf(RenderStatus status) {
  switch (status) {
    case RenderDone: return noErr;
    case RenderStopped: return userCanceledErr;
    case RenderNoMemory: return memFullErr;
    case RenderRefused: return filterBadParameters;
  }
  return filterBadParameters;
}

int64 Extent(int16 low, int16 high) { return high > low ? int64(high) - low : 0; }

int64 Magnitude(int32 value) { return value < 0 ? -int64(value) : int64(value); }

// One buffer of the delivery: its rectangle, the planes it holds, and its
// row stride against the row it was delivered with.
bool BufferHolds(const Rect& delivered, int64 planes, int64 sampleBytes, int32 rowBytes,
                 const Rect& area) {
  if (area.bottom > Extent(delivered.top, delivered.bottom) ||
      area.right > Extent(delivered.left, delivered.right))
    return false;
  return Magnitude(rowBytes) >= Extent(delivered.left, delivered.right) * planes * sampleBytes;
}

int64 PlanesOf(int16 lo, int16 hi) { return hi >= lo ? int64(hi) - lo + 1 : 0; }

bool AreaEmpty(const Rect& area) { return area.bottom <= area.top || area.right <= area.left; }

// The kernels step from pixel to pixel by the planes the record counts.
bool Interleaved(const FilterRecord& record) {
  const int32 pixelBytes = int32(record.planes) * BytesPerSample(record.imageMode);
  return record.inColumnBytes == pixelBytes && record.outColumnBytes == pixelBytes;
}

}  // namespace

bool DeliveryHolds(const FilterRecord& record, const Rect& area, int buffers) {
  if (AreaEmpty(area)) return true;
  if (area.top < 0 || area.left < 0) return false;
  const int64 bytes = BytesPerSample(record.imageMode);
  const int64 planes = record.planes > 0 ? record.planes : 0;
  if ((buffers & DeliveredInput) != 0) {
    const int64 delivered = PlanesOf(record.inLoPlane, record.inHiPlane);
    if (delivered < planes ||
        !BufferHolds(record.inRect, delivered, bytes, record.inRowBytes, area))
      return false;
  }
  if ((buffers & DeliveredOutput) != 0) {
    const int64 delivered = PlanesOf(record.outLoPlane, record.outHiPlane);
    if (delivered < planes ||
        !BufferHolds(record.outRect, delivered, bytes, record.outRowBytes, area))
      return false;
  }
  return (buffers & DeliveredMask) == 0 ||
         BufferHolds(record.maskRect, 1, 1, record.maskRowBytes, area);
}

int TransformedPlaneCount(int16 imageMode, int planes) {
  int colour = planes;
  if (imageMode == plugInModeGrayScale || imageMode == plugInModeGray16) colour = 1;
  if (imageMode == plugInModeRGBColor || imageMode == plugInModeRGB48) colour = 3;
  if (colour > planes) colour = planes;
  return colour < MaxPlaneBuffers ? colour : MaxPlaneBuffers;
}

void DefaultColumnBytes(FilterRecord* record) {
  const int32 pixelBytes = int32(record->planes) * BytesPerSample(record->imageMode);
  if (record->inColumnBytes <= 0) record->inColumnBytes = pixelBytes;
  if (record->outColumnBytes <= 0) record->outColumnBytes = pixelBytes;
}

SampleLayout LayoutOfRecord(const FilterRecord& record, const Rect& area) {
  SampleLayout layout{};
  layout.inData = static_cast<const unsigned char*>(record.inData);
  layout.inRowBytes = record.inRowBytes;
  layout.inColumnBytes = record.inColumnBytes;
  layout.outData = static_cast<unsigned char*>(record.outData);
  layout.outRowBytes = record.outRowBytes;
  layout.outColumnBytes = record.outColumnBytes;
  layout.top = area.top;
  layout.left = area.left;
  layout.width = int32_t(area.right) - area.left;
  layout.height = int32_t(area.bottom) - area.top;
  layout.planes = record.planes;
  layout.colourPlanes = TransformedPlaneCount(record.imageMode, record.planes);
  layout.bytesPerSample = BytesPerSample(record.imageMode);
  return layout;
}

OSErr RenderRecordArea(FilterRecord* record, const Rect& area, RenderWorkspace* workspace,
                       int threads, DialogPoll* dialog) {
  DefaultColumnBytes(record);
  if (AreaEmpty(area) || record->planes <= 0) return noErr;
  if (!DeliveryHolds(*record, area, DeliveredInput | DeliveredOutput) || !Interleaved(*record))
    return filterBadParameters;
  RecordHooks context{record, dialog};
  const RenderHooks hooks{&context, &Stop, &Progress, &Brightness};
  const SampleLayout layout = LayoutOfRecord(*record, area);
  const int used = RenderThreadsForWork(threads, layout.width, layout.height, layout.colourPlanes);
  return ResultOf(
      RenderMagnitudeSpectrum(ProcessorLineKernel(), layout, hooks, workspace, used));
}
