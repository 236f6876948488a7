// Where the dispatch meets the ui library's modal dialogs.
#pragma once

#include "host/InstanceData.h"

// Runs the filter dialog; false when the user cancelled it.
bool RunFilterDialog(InstanceData* instance);
void RunAboutBox(AboutRecord* record);
