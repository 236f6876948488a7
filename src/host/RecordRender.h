// The render as a host's record describes it: the buffers that a
// FilterRecord delivered, its image mode, its parameter block and its
// callbacks, turned into the engine's plain description.
#pragma once

#include "api/PluginApi.h"
#include "engine/render/RenderWorkspace.h"
#include "engine/samples/SampleLayout.h"

// How many leading planes hold colour and are transformed: one for
// grayscale, three for RGB, every plane (at most eight) of any other mode.
int TransformedPlaneCount(int16 imageMode, int planes);

// Fills in column strides that the host left at 0 or below: interleaved
// pixels of all planes.
void DefaultColumnBytes(FilterRecord* record);

// The buffers of a delivery that a check looks at.
enum DeliveredBuffers : int {
  DeliveredInput = 1,
  DeliveredOutput = 2,
  DeliveredMask = 4,
};

// Whether the buffers the host delivered hold what the plug-in reads and
// writes of `area` (in the buffers' own rows and columns): the area lies
// inside each buffer's rectangle, each holds every plane the record counts,
// and each row stride, in magnitude, holds a delivered row: the rectangle's
// width times the planes delivered in that buffer times the bytes of a
// sample (one byte a pixel for the mask). Negative strides, rows bottom up,
// are as good as positive ones. Reads only the record's fields.
bool DeliveryHolds(const FilterRecord& record, const Rect& area, int buffers);

// The area (in the delivered buffers' coordinates, whose row 0, column 0 is
// the top left corner of inRect) of the record's buffers.
SampleLayout LayoutOfRecord(const FilterRecord& record, const Rect& area);

// A stop poll asked before the host's abortProc at every poll of the render:
// the dialog's, while a preview renders.
struct DialogPoll {
  int (*poll)(void* context);  // nonzero: stop
  void* context;               // the dialog's, handed to each call
  bool stopped;                // set when this poll, not the host, stopped the render
};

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
