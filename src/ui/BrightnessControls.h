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

// When the edit box loses the focus and when the dialog is confirmed: a
// number typed outside the trackbar's range is taken clamped into it (and a
// full render requested), and the box then shows the brightness in force, so
// that what the user sees is what is applied. Text that is no number gives
// way to the brightness in force. Reports whether the brightness changed.
bool CommitBrightnessEdit(HWND dialog, Parameters* parameters);
