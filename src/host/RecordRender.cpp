/*
 * Runs the engine's spectrum render on one area of a host record's buffers. RenderRecordArea
 * checks the request, describes the buffers as a SampleLayout and passes callbacks whose shared
 * context leads back to the record and the optional dialog. Through them a stop or a new
 * brightness can reach a render under way. The engine's status returns as a host error code.
 */
#include "host/RecordRender.h"

#include "api/HostDelivery.h"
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
  // The dialog is asked before the host, and only its stop sets stopped: the preview keeps its
  // render buffers after such a stop but releases them after the host's own abort.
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

// The kernels step from pixel to pixel by the planes the record counts.
bool Interleaved(const FilterRecord& record) {
  // Three planes of 16-bit samples make 3 * 2 = 6 bytes, so both strides must be 6; a planar or
  // padded pixel fails.
  const int32 pixelBytes = int32(record.planes) * BytesPerSample(record.imageMode);
  return record.inColumnBytes == pixelBytes && record.outColumnBytes == pixelBytes;
}

// Every plane that the filter transforms has a float buffer in the engine.
static_assert(MaxTransformedPlanes <= MaxPlaneBuffers, "a transformed plane without a buffer");

}  // namespace

SampleLayout LayoutOfRecord(const FilterRecord& record, const Rect& area) {
  SampleLayout layout{};
  layout.inData = static_cast<const unsigned char*>(record.inData);
  layout.inRowBytes = record.inRowBytes;
  layout.inColumnBytes = record.inColumnBytes;
  layout.outData = static_cast<unsigned char*>(record.outData);
  layout.outRowBytes = record.outRowBytes;
  layout.outColumnBytes = record.outColumnBytes;
  // The data pointers stay at the start of the buffers; the area's offset travels separately in
  // top and left.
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
  // Interleaved compares the strides, so they must be filled in before it runs.
  DefaultColumnBytes(record);
  // Nothing to render counts as success, even when buffers are missing.
  if (AreaEmpty(area) || record->planes <= 0) return noErr;
  if (!DeliveryHolds(*record, area, DeliveredInput | DeliveredOutput) || !Interleaved(*record))
    return filterBadParameters;
  // The context lives on this stack frame and hooks points to it, so neither may be used after the
  // return.
  RecordHooks context{record, dialog};
  const RenderHooks hooks{&context, &Stop, &Progress, &Brightness};
  const SampleLayout layout = LayoutOfRecord(*record, area);
  const int used = RenderThreadsForWork(threads, layout.width, layout.height, layout.colourPlanes);
  return ResultOf(
      RenderMagnitudeSpectrum(ProcessorLineKernel(), layout, hooks, workspace, used));
}
