// The preview's staging of the whole image and the composition of the proxy
// image from the host's buffers.
#pragma once

#include "api/InstanceData.h"
#include "engine/render/RenderWorkspace.h"
#include "preview/RecordAreaRender.h"

// Allocates the missing preview buffers; memFullErr when one could not be had.
OSErr AllocPreviewBuffers(InstanceData* instance);
void FreePreviewBuffers(InstanceData* instance);

// Requests the whole image from the host and sets the view; returns the
// result of the last advanceState, also stored in the host's result word.
OSErr InitPreview(InstanceData* instance);

// What the preview keeps from one render to the next: the render that the
// host layer hands down, the dialog's stop poll with the dialog's context
// for it, the buffers of a render that the dialog stopped, and the render's
// worker threads. A stop is almost always followed at once by a render of
// the same area (a slider moved, a drag ended), which takes them over: the
// stop then frees nothing, which for a large view would keep the dialog
// waiting for tens of milliseconds, and the next render touches no fresh
// pages and starts no threads (under Wine each takes most of a millisecond,
// and joining them as long).
struct PreviewRenderer {
  RecordAreaRender render;     // null: no spectrum can be shown
  int (*poll)(void* context);  // nonzero: the dialog wants the render to stop; null: none
  void* pollContext;
  RenderWorkspace workspace;
};

// Frees the kept buffers and joins the threads; called when the preview's
// own buffers go, at the latest when the dialog ends.
void ReleasePreviewRenderer(PreviewRenderer* renderer);

// Fills proxyPixels and proxyMask; full nonzero renders the spectrum of the
// visible part of filterRect first, into outData, through the renderer's
// render, and leaves its result in the host's result word (without a
// renderer or its render, filterBadParameters and the image unfiltered).
void ComposePreview(InstanceData* instance, int full, PreviewRenderer* renderer);
