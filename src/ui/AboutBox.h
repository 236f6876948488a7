#pragma once

#include <windows.h>

#include "api/PluginApi.h"

// The modal about box from the module's template, owned by the host window
// of the record's platformData.
void ShowAboutBox(HINSTANCE module, AboutRecord* record);
INT_PTR CALLBACK AboutDialogProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam);
