#include "host/FilterRender.h"

#include "host/RecordRender.h"

void RenderSpectrum(InstanceData* instance) {
  SetResultWord(instance, noErr);
  if (instance->filterRecord == nullptr) {
    SetResultWord(instance, filterBadParameters);
    return;
  }
  // No render follows this one: nothing of it may stay allocated.
  RenderWorkspace workspace{};
  const OSErr err = RenderRecordArea(instance->filterRecord, instance->workRect, &workspace,
                                     instance->renderThreads);
  ReleaseRenderWorkspace(&workspace);
  SetResultWord(instance, err);
}
