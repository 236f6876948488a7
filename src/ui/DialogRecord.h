// Everything one filter dialog and its preview pane keep while the dialog is
// open. ShowFilterDialog makes one per dialog on its own stack and hands it
// to the dialog as its creation parameter; the dialog reaches it through its
// DWLP_USER word, the pane through its GWLP_USERDATA word, the preview's
// stop poll through the context it is given. Each window lets go of it when
// it is destroyed, and a window without it answers nothing, so that nothing
// of one dialog reaches another, nor outlives it.
#pragma once

#include <windows.h>

#include "api/InstanceData.h"
#include "preview/PreviewComposition.h"
#include "ui/PreviewState.h"

struct DialogRecord {
  InstanceData* instance;
  int16 savedBrightness;
  // Set only by the dialog's own ways out (OK, Cancel, closing).
  bool ended;
  PreviewPhase preview;
  PreviewRenderer renderer;

  // The pane, once subclassed.
  HWND pane;
  WNDPROC previousPaneProc;
  HCURSOR paneCursor;
  bool dragging;
  int16 lastX;
  int16 lastY;
};

// The record of a filter dialog, or null before its WM_INITDIALOG, after its
// WM_DESTROY, and for the about box.
DialogRecord* DialogRecordOf(HWND dialog);

// Carries out event on the record's preview state, and posts to the dialog
// what the transition asks for.
void ApplyPreviewEvent(DialogRecord* record, HWND dialog, PreviewEvent event);

inline bool PreviewRenderRunning(const DialogRecord* record) {
  return record->preview.renders > 0;
}
