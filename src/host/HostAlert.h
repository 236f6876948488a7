// The one message the plug-in shows: the warning that the host is too old.
#pragma once

#include <windows.h>

#include "api/PluginApi.h"

// The string table entry of the alert's text.
constexpr UINT HostAlertStringId = 16992;

// Loads string 16992 of the module, fills in its placeholders and shows it
// in a message box with the system's default caption.
void ShowHostAlert(HINSTANCE module, const char* text0, const char* text1, const char* text2);

// True when the host offers advanceState; otherwise shows the alert.
bool CheckHostInterface(AdvanceStateProc advanceState, HINSTANCE module);
