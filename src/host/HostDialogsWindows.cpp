/*
 * Passes the module handle on to the dialogs and the alert, so DLLMain must have set
 * moduleInstance before any of these calls.
 */
#include "host/HostDialogs.h"

#include "host/HostAlert.h"
#include "host/Module.h"
#include "ui/AboutBox.h"
#include "ui/FilterDialog.h"

bool RunFilterDialog(InstanceData* instance) { return ShowFilterDialog(moduleInstance, instance); }

void RunAboutBox(AboutRecord* record) { ShowAboutBox(moduleInstance, record); }

bool HostOffersAdvanceState(AdvanceStateProc advanceState) {
  return CheckHostInterface(advanceState, moduleInstance);
}
