/*
 * Connects a host FilterRecord to the spectrum renderer. The record's strides are completed first,
 * because the layout copies them as they stand; the layout, the thread count and three callbacks
 * then go to the render, whose status is turned into a host error code. The callbacks share one
 * context that leads back to the record and the optional dialog.
 */
#include "engine/RecordRender.h"

#include "api/ImageMode.h"
#include "api/InstanceData.h"
#include "engine/LineKernel.h"
#include "engine/RenderThreads.h"
#include "engine/SpectrumRender.h"

namespace {

struct RecordHooks {
  const FilterRecord* record;
  DialogPoll* dialog;
};

// The dialog is asked before the host, and only its stop sets the flag, so a caller can tell it
// from a host abort, which leaves the flag as it was.
bool Stop(void* context) {
  auto* hooks = static_cast<RecordHooks*>(context);
  if (hooks->dialog != nullptr && hooks->dialog->poll != nullptr && hooks->dialog->poll() != 0) {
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

}  // namespace

// Modes other than these four count every plane as colour. The result exceeds neither planes nor
// MaxPlaneBuffers: RGB with 4 planes gives 3, RGB with 2 gives 2, another mode with 10 gives 8.
int TransformedPlaneCount(int16 imageMode, int planes) {
  int colour = planes;
  if (imageMode == plugInModeGrayScale || imageMode == plugInModeGray16) colour = 1;
  if (imageMode == plugInModeRGBColor || imageMode == plugInModeRGB48) colour = 3;
  if (colour > planes) colour = planes;
  return colour < MaxPlaneBuffers ? colour : MaxPlaneBuffers;
}

// Zero or negative counts as not set and is replaced in the record itself by the packed pixel
// size: 3 planes of 2 bytes give 6.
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
  // right and bottom are exclusive: left 10 and right 30 give 20. An empty or inverted area gives
  // zero or less.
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
  // Lives on this stack frame, so the hooks that point to it are valid only until the render
  // returns.
  RecordHooks context{record, dialog};
  const RenderHooks hooks{&context, &Stop, &Progress, &Brightness};
  const SampleLayout layout = LayoutOfRecord(*record, area);
  const int used = RenderThreadsForWork(threads, layout.width, layout.height, layout.colourPlanes);
  return ResultOf(
      RenderMagnitudeSpectrum(ProcessorLineKernel(), layout, hooks, workspace, used));
}
