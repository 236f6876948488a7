// The filter's effect: each colour plane of an area replaced by its centred
// two-dimensional magnitude spectrum.
#pragma once

#include "engine/LineKernel.h"
#include "engine/RenderHooks.h"
#include "engine/RenderWorkspace.h"
#include "engine/SampleLayout.h"

// Renders the layout's area of inData into outData with the kernel, in the
// caller's workspace (which keeps its buffers afterwards). RenderDone also
// for an empty area; RenderStopped when the hooks asked for it;
// RenderNoMemory; RenderRefused for a missing buffer. outData is written
// only once every colour plane is finished, and inData never.
RenderStatus RenderMagnitudeSpectrum(const LineKernel& kernel, const SampleLayout& layout,
                                     const RenderHooks& hooks, RenderWorkspace* workspace);

// What every kernel's render does after colour plane p: the stop poll, then
// progress (done p + 1 of all the layout's planes). The render reports all
// the layout's planes done when it ends, also those that only pass through.
RenderStatus FinishColourPlane(const SampleLayout& layout, const RenderHooks& hooks, int p);
