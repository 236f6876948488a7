#pragma once

#include <windows.h>

#include "host/PluginApi.h"

// The modal about box, owned by the host window of the record's platformData.
void ShowAboutBox(AboutRecord* record);
INT_PTR CALLBACK AboutDialogProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam);
