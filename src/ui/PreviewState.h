// The state that ties a running preview render to the dialog's handlers.
#pragma once

#include "engine/PreviewPoll.h"

enum : int {
  PreviewIdle = 0,
  PreviewStop = 1,
  PreviewRestart = 2,
  PreviewRezoom = 3,
  PreviewRendering = 4,
};

extern int PreviewState;

// Render requests posted to the filter dialog, and the pane's attach message.
enum : unsigned {
  WM_PREVIEW_ATTACH = 0x8001,
  WM_PREVIEW_FULL = 0x8064,
  WM_PREVIEW_PLAIN = 0x8065,
};
