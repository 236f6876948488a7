// The render as a host's record describes it: the buffers that a
// FilterRecord delivered, its image mode, its parameter block and its
// callbacks, turned into the engine's plain description. The continue
// selector renders through it; the preview, which lies below the host, is
// handed it through the dialog as its RecordAreaRender.
#pragma once

#include "api/PluginApi.h"
#include "engine/render/RenderWorkspace.h"
#include "engine/samples/SampleLayout.h"
#include "preview/RecordAreaRender.h"

// The area (in the delivered buffers' coordinates, whose row 0, column 0 is
// the top left corner of inRect) of the record's buffers.
SampleLayout LayoutOfRecord(const FilterRecord& record, const Rect& area);

// RenderSpectrum of the area of what the record delivered, in the workspace
// (which keeps its buffers afterwards): missing column strides are filled in
// first, the brightness is read from the record's parameter block (50
// without one) whenever the render asks for it, and the host's abortProc
// and progressProc are called at the render's polls. noErr,
// userCanceledErr after a stop, memFullErr, or filterBadParameters, before
// any buffer is touched, when a buffer is missing, does not hold the area
// (DeliveryHolds) or is not of interleaved pixels. Up to `threads` threads,
// the calling one included, which alone calls the host; fewer for a small
// area (RenderThreadsForWork).
OSErr RenderRecordArea(FilterRecord* record, const Rect& area, RenderWorkspace* workspace,
                       int threads, DialogPoll* dialog = nullptr);
