// The state that ties a running preview render to the dialog's handlers,
// and the stop poll through which a running render lets them run.
#pragma once

enum : int {
  PreviewIdle = 0,
  PreviewStop = 1,
  PreviewRestart = 2,
  PreviewRezoom = 3,
  PreviewRendering = 4,
};

extern int PreviewState;

// Dispatches the dialog's waiting messages while a preview render runs;
// nonzero when one of them made the render obsolete. Outside a running
// preview render it returns 0 without looking at any message queue, so the
// final filtering is never interrupted through it.
int PumpPreviewMessages();

// Render requests posted to the filter dialog, and the pane's attach message.
enum : unsigned {
  WM_PREVIEW_ATTACH = 0x8001,
  WM_PREVIEW_FULL = 0x8064,
  WM_PREVIEW_PLAIN = 0x8065,
};
