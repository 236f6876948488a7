// The dialogs of the host layer for native builds: no windows, but the
// preview's work as the filter dialog does it, so that the dispatch's path
// through the dialog runs natively too.
#include "StandIns.h"
#include "host/HostDialogs.h"
#include "host/RecordRender.h"
#include "preview/PreviewComposition.h"
#include "preview/ViewGeometry.h"

namespace {

StandInDialog dialogs;

// The dialog's own brightness range.
int16 Clamped(int value) { return int16(value < 1 ? 1 : value > 100 ? 100 : value); }

}  // namespace

StandInDialog& StandInDialogs() { return dialogs; }

void ResetStandIns() { dialogs = StandInDialog{}; }

bool RunFilterDialog(InstanceData* instance) {
  ++dialogs.opened;
  Parameters* parameters = ParametersOf(instance->filterRecord);
  const int16 saved = parameters != nullptr ? parameters->brightness : DefaultBrightness;
  if (parameters != nullptr) parameters->brightness = Clamped(parameters->brightness);
  instance->proxyRect = dialogs.proxy;
  AllocPreviewBuffers(instance);
  InitPreview(instance);
  PreviewRenderer renderer{&RenderRecordArea, dialogs.poll, nullptr, {}};
  ComposePreview(instance, 0, &renderer);
  ComposePreview(instance, 1, &renderer);
  instance->zoomLevel = dialogs.zoomLevel;
  PanBy(instance, int(dialogs.panColumns), int(dialogs.panRows));
  if (parameters != nullptr && dialogs.brightness != -1)
    parameters->brightness = Clamped(dialogs.brightness);
  ComposePreview(instance, 0, &renderer);
  ComposePreview(instance, 1, &renderer);
  dialogs.previewResult = *instance->result;
  ReleasePreviewRenderer(&renderer);
  FreePreviewBuffers(instance);
  *instance->result = dialogs.confirm ? noErr : userCanceledErr;
  if (!dialogs.confirm && parameters != nullptr) parameters->brightness = saved;
  return dialogs.confirm;
}

void RunAboutBox(AboutRecord*) { ++dialogs.abouts; }

bool HostOffersAdvanceState(AdvanceStateProc advanceState) {
  if (advanceState != nullptr) return true;
  ++dialogs.alerts;
  return false;
}
