// Keeps the trackbar and the edit box of the filter dialog in step with the
// brightness of the parameter block.
#pragma once

#include <windows.h>

#include "api/InstanceData.h"

// The longest brightness text the edit box is read for.
constexpr int BrightnessTextLength = 7;

void SetBrightnessRange(HWND dialog);
void ShowInitialBrightness(HWND dialog, Parameters* parameters);

// Both report whether the change was taken (and a full render requested).
bool BrightnessEditChanged(HWND dialog, Parameters* parameters);
bool BrightnessTrackbarMoved(HWND dialog, HWND sender, Parameters* parameters);
