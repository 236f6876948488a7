#include "host/Selectors.h"

#include "api/HostRequest.h"
#include "host/FilterRender.h"
#include "host/HostDialogs.h"
#include "host/ParameterBlock.h"
#include "host/ScriptParameters.h"

namespace {

void ClearRequest(FilterRecord* record) {
  // Some hosts look only at right to decide that nothing more is wanted.
  record->inRect = Rect{0, 0, 0, 0};
  record->outRect = Rect{0, 0, 0, 0};
  record->maskRect = Rect{0, 0, 0, 0};
}

// Asks for the filter area with all planes; the engine then renders it in
// buffer coordinates, which start at the area's corner.
void RequestFilterRect(InstanceData* instance) {
  FilterRecord* record = instance->filterRecord;
  const Rect area = FilterAreaInImage(*record);
  RequestArea(record, area);
  instance->workRect = Rect{0, 0, int16(area.bottom - area.top), int16(area.right - area.left)};
}

// False when the user cancelled the dialog; the result word says so.
bool RequestThroughDialog(InstanceData* instance) {
  instance->showDialog = 0;
  if (!RunFilterDialog(instance)) return false;
  // The dialog leaves the whole image requested, so the filter area is
  // rendered where it lies in the image; a filter rectangle reaching past
  // the image would take the render outside the delivered buffers.
  instance->workRect = FilterAreaInImage(*instance->filterRecord);
  return true;
}

}  // namespace

void PrepareParameters(InstanceData* instance) {
  FilterRecord* record = instance->filterRecord;
  record->supportsPadding = false;
  instance->proxyPixels = nullptr;
  instance->proxyMask = nullptr;
  instance->transparencyCopy = nullptr;
  instance->hasTransparency =
      (record->planes == 3 || record->planes == 1) && record->inTransparencyMask != 0 ? 1 : 0;
  MakeParameterBlock(instance);
}

void DoParameters(InstanceData* instance) {
  PrepareParameters(instance);
  instance->showDialog = 1;
}

void DoPrepare(InstanceData* instance) {
  instance->filterRecord->bufferSpace = 0;
  instance->filterRecord->maxSpace = 0;
}

void DoStart(InstanceData* instance) {
  FilterRecord* record = instance->filterRecord;
  *instance->result = noErr;
  if (!HostOffersAdvanceState(record->advanceState)) {
    *instance->result = userCanceledErr;
    return ClearRequest(record);
  }
  PrepareParameters(instance);
  if (record->parameters == nullptr) return ClearRequest(record);
  ReadScriptParameters(instance);
  if (instance->showDialog != 0) {
    if (!RequestThroughDialog(instance)) return ClearRequest(record);
  } else {
    RequestFilterRect(instance);
  }
  *instance->result = record->advanceState();
  if (*instance->result != noErr) ClearRequest(record);
}

// The work area is what the start asked for; the render refuses it when the
// buffers the host delivered do not hold it (a continue without a start).
void DoContinue(InstanceData* instance) {
  FilterRecord* record = instance->filterRecord;
  const Rect& area = record->filterRect;
  if (area.top != area.bottom && area.left != area.right) RenderSpectrum(instance);
  ClearRequest(record);
}

void DoFinish(InstanceData* instance) { WriteScriptParameters(instance); }
