// The render that the preview is handed for the spectrum it shows: the host
// layer's render over a host's record (RenderRecordArea), which lies above
// the preview and reaches it through the dialog's renderer.
#pragma once

#include "api/PluginApi.h"
#include "engine/render/RenderWorkspace.h"

// A stop poll asked before the host's abortProc at every poll of the render:
// the dialog's, while a preview renders.
struct DialogPoll {
  int (*poll)(void* context);  // nonzero: stop
  void* context;               // the dialog's, handed to each call
  bool stopped;                // set when this poll, not the host, stopped the render
};

// Renders the spectrum of `area` of what the record delivered, in the
// workspace, with up to `threads` threads, asking `dialog` (when not null)
// before the host at every poll; gives the result as the host is told it.
using RecordAreaRender = OSErr (*)(FilterRecord* record, const Rect& area,
                                   RenderWorkspace* workspace, int threads, DialogPoll* dialog);
