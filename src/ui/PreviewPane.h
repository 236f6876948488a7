// The preview pane of the filter dialog: its window procedure, its painting
// through the host's displayPixels, and the renders it runs.
#pragma once

#include <windows.h>

#include "api/InstanceData.h"
#include "ui/DialogRecord.h"

// Replaces the pane control's window procedure and attaches the dialog's
// record to it.
void SubclassPreviewPane(HWND dialog, int controlId, WPARAM wParam, DialogRecord* record);
LRESULT CALLBACK PreviewPaneProc(HWND pane, UINT message, WPARAM wParam, LPARAM lParam);
void PaintPreview(InstanceData* instance, HWND pane);

// Gives the pane its own window procedure back and takes the record from
// it: when the dialog or the pane is destroyed. Messages that reach the pane
// afterwards go to the control as if it had never been subclassed.
void DetachPreviewPane(DialogRecord* record);

// One render of the pane; full nonzero computes the spectrum first.
void RenderPreview(int full, DialogRecord* record, HWND pane);

// What a handler does when it wants a full render after the current one.
void RequestFullRender(HWND dialog);

// Frees the preview buffers and the render buffers kept for the next
// render: on every way out of the dialog.
void EndPreview(DialogRecord* record);
