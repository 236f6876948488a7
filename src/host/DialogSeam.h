// Where the dispatch meets the ui library's modal dialogs.
#pragma once

#include "host/InstanceData.h"

// False while the DLL is built without the filter dialog.
bool FilterDialogAvailable();
// Runs the filter dialog; false when the user cancelled it.
bool RunFilterDialog(InstanceData* instance);
void RunAboutBox(AboutRecord* record);
