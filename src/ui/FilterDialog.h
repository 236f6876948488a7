#pragma once

#include <windows.h>

#include "host/InstanceData.h"

// Runs the modal filter dialog; true when the user confirmed it (result word 0).
bool ShowFilterDialog(InstanceData* instance);

// Centres a top-level window horizontally, one third down the desktop.
void CentreWindow(HWND window);
