// The render of the vector kernels.
#pragma once

#include "engine/kernels/LineKernel.h"
#include "engine/render/RenderWorkspace.h"

// Reads each colour plane's rows inside its row pass, so that no long
// stretch of reading (and of first touches of its pages) comes before a
// poll, and makes its samples within its column pass. The planes that only
// pass through are never read, their samples come back unchanged. The
// floats and samples are those of the scalar steps, for any thread count.
// The workers (threads - 1 of them at most: no more than finish a block of
// lines between two polls as soon, fewer when the system has no more) are
// the workspace's, started by the first render that wants them; they
// compute lines and never call the hooks.
RenderStatus RenderWithLanes(const LineKernel& kernel, const SampleLayout& layout,
                             const RenderHooks& hooks, RenderWorkspace* workspace, int threads);
