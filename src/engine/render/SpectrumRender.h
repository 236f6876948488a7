// The filter's effect: each colour plane of an area replaced by its centred
// two-dimensional magnitude spectrum.
#pragma once

#include "engine/kernels/LineKernel.h"
#include "engine/render/RenderHooks.h"
#include "engine/render/RenderWorkspace.h"
#include "engine/samples/SampleLayout.h"

// Renders the layout's area of inData into outData with the kernel, in the
// caller's workspace (which keeps its buffers afterwards). RenderDone also
// for an empty area; RenderStopped when the hooks asked for it;
// RenderNoMemory; RenderRefused for a missing buffer. outData is written
// only once every colour plane is finished, and inData never. The render
// uses up to `threads` threads, the calling one included, which alone calls
// the hooks; the others are the workspace's, idle once it returns, and
// given back when it is released. Every thread count gives the same samples,
// whatever floating-point state the caller computes in, and the caller's
// state is its own again when the render returns.
RenderStatus RenderMagnitudeSpectrum(const LineKernel& kernel, const SampleLayout& layout,
                                     const RenderHooks& hooks, RenderWorkspace* workspace,
                                     int threads);

// What every kernel's render does after colour plane p: the stop poll, then
// progress (done p + 1 of all the layout's planes). The render reports all
// the layout's planes done when it ends, also those that only pass through.
RenderStatus FinishColourPlane(const SampleLayout& layout, const RenderHooks& hooks, int p);
