// The host's user-interface side: the common controls that plug-in dialogs
// expect to be registered, and the window that owns those dialogs.
#pragma once

#include <cstdint>

// Registers the common control classes (the trackbar among them), as hosts
// do before they call a plug-in.
void RegisterCommonControls();
// A hidden top-level window to own the plug-in's dialogs; 0 when none can
// be made (no display).
intptr_t CreateOwnerWindow();
void DestroyOwnerWindow(intptr_t window);
// False when no window can be made here (no display: under Wine, no X
// server), so that a dialog could never be shown.
bool WindowsCanBeShown();
