// The controls of the stand-ins that native test builds link in place of
// the host layer's Windows seams (SystemBlocks.h, HostDialogs.h): system
// blocks from the C heap, counted and failed with the engine's heap, and a
// filter dialog without windows that does what the real one does with the
// preview (staging, a plain and a full composition, the buffers freed) and
// then closes as it is told.
#pragma once

#include "api/InstanceData.h"

struct StandInDialog {
  bool confirm = true;     // OK; otherwise Cancel
  Rect proxy{0, 0, 90, 120};  // the pane, in dialog coordinates
  int16 zoomLevel = 1;
  double panRows = 0, panColumns = 0;  // a drag after the staging
  int brightness = -1;     // set by the user before closing, when not -1
  int (*poll)(void*) = nullptr;  // the dialog's stop poll while a preview renders
  int opened = 0;
  int16 previewResult = -1;  // the result word after the last full composition
  int abouts = 0;
  int alerts = 0;
};

// What the stand-ins do and have seen; reset by ResetStandIns.
StandInDialog& StandInDialogs();
void ResetStandIns();

// System blocks made and not yet freed.
int SystemBlocksLive();
