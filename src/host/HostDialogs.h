// What the dispatch shows the user: the filter dialog, the about box, and
// the alert for a host that is too old. A seam, so that the dispatch also
// builds natively: the plug-in links HostDialogsWindows.cpp (the real
// windows of src/ui), test builds link stand-ins.
#pragma once

#include "api/InstanceData.h"

// Runs the filter dialog; true when the user confirmed it (result word 0).
bool RunFilterDialog(InstanceData* instance);

// Shows the modal about box.
void RunAboutBox(AboutRecord* record);

// True when the host offers advanceState; otherwise shows the alert that
// the host is too old, and gives false.
bool HostOffersAdvanceState(AdvanceStateProc advanceState);
