// The state that ties a running preview render to the dialog's handlers,
// its transitions, and the stop poll through which a running render lets
// the handlers run.
#pragma once

enum PreviewState : int {
  PreviewIdle = 0,
  PreviewStop = 1,       // the running render stops; nothing follows it
  PreviewRestart = 2,    // the running render stops; a full render follows
  PreviewRezoom = 3,     // the running render stops; a plain and a full render follow
  PreviewRendering = 4,
};

// What the state answers to. The handlers that would start a render look at
// whether one runs first: they send ViewChanged and FullWanted only while one
// does, and otherwise render at once.
enum class PreviewEvent : int {
  RenderBegins,
  RenderEnds,
  FullWanted,   // the brightness changed, or a full render was asked for
  ViewChanged,  // a zoom, a pan, or a plain render asked for
  EndWanted,    // OK, Cancel or closing, deferred while a render runs
  ButtonDown,   // in the pane: a drag begins, and a running render stops
  ButtonUp,
  DialogEnds,
};

// What a transition asks to be posted to the dialog.
enum class PreviewFollowUp : int {
  None,
  Full,           // WM_PREVIEW_FULL
  PlainThenFull,  // WM_PREVIEW_PLAIN, then WM_PREVIEW_FULL
};

// The state with the number of RenderPreview calls on the stack, which
// alone says whether a render runs: a button held in the pane while none
// runs is PreviewStop too.
struct PreviewPhase {
  PreviewState state;
  int renders;
};

struct PreviewStep {
  PreviewPhase next;
  PreviewFollowUp post;
};

// Every transition of the preview state.
PreviewStep NextPreviewPhase(PreviewPhase now, PreviewEvent event);

// Whether a handler dispatched from inside a render has asked it to stop.
inline bool PreviewStopWanted(PreviewState state) {
  return state == PreviewStop || state == PreviewRestart || state == PreviewRezoom;
}

// The stop poll of the dialog whose record is `record`: dispatches the
// thread's waiting messages while a preview render of that dialog runs;
// nonzero when one of them made the render obsolete. Without a record, or
// outside a running render, it returns 0 without looking at any message
// queue, so the final filtering is never interrupted through it.
int PumpPreviewMessages(void* record);

// Render requests posted to the filter dialog, and the pane's attach message.
enum : unsigned {
  WM_PREVIEW_ATTACH = 0x8001,
  WM_PREVIEW_FULL = 0x8064,
  WM_PREVIEW_PLAIN = 0x8065,
};
