// The preview pane of the filter dialog: its window procedure, its painting
// through the host's displayPixels, and the renders it runs.
#pragma once

#include <windows.h>

#include "api/InstanceData.h"

void SubclassPreviewPane(HWND dialog, int controlId, WPARAM wParam, InstanceData* instance);
LRESULT CALLBACK PreviewPaneProc(HWND pane, UINT message, WPARAM wParam, LPARAM lParam);
void PaintPreview(InstanceData* instance, HWND pane);

// One render of the pane; full nonzero computes the spectrum first.
void RenderPreview(int full, InstanceData* instance, HWND pane);

// True while a RenderPreview is on the stack, whatever PreviewState says:
// nothing may free the preview buffers or start a render under it.
bool PreviewRenderRunning();

// What a handler does when it wants a full render after the current one.
void RequestFullRender(HWND dialog);

// Frees the preview buffers and the render buffers kept for the next
// render: on every way out of the dialog.
void EndPreview(InstanceData* instance);
