#include "host/HostDialogs.h"

#include "host/HostAlert.h"
#include "host/Module.h"
#include "host/RecordRender.h"
#include "ui/AboutBox.h"
#include "ui/FilterDialog.h"

// The preview lies below the host layer: it renders through the render
// handed down to it here.
bool RunFilterDialog(InstanceData* instance) {
  return ShowFilterDialog(moduleInstance, instance, &RenderRecordArea);
}

void RunAboutBox(AboutRecord* record) { ShowAboutBox(moduleInstance, record); }

bool HostOffersAdvanceState(AdvanceStateProc advanceState) {
  return CheckHostInterface(advanceState, moduleInstance);
}
