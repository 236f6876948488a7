#pragma once

#include <windows.h>

#include "api/InstanceData.h"
#include "preview/RecordAreaRender.h"

// Runs the modal filter dialog from the module's template, its preview
// rendering through `render`; true when the user confirmed it (result word
// 0). A dialog that could not be created leaves userCanceledErr and gives
// false.
bool ShowFilterDialog(HINSTANCE module, InstanceData* instance, RecordAreaRender render);
INT_PTR CALLBACK FilterDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Centres a top-level window horizontally, one third down the desktop.
void CentreWindow(HWND window);
