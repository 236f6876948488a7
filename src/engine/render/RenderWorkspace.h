// The buffers and the worker threads of a render, owned by its caller: a
// render takes whichever of them fit and makes the rest, and leaves them all
// when it returns, so that a render that follows at once (a preview render
// after a stopped one) touches no fresh pages and asks for no workers. A
// caller that renders no more releases them, which ends the workers.
#pragma once

#include <cstdint>

#include "engine/samples/SampleLayout.h"

class WorkerPool;

struct RenderWorkspace {
  // The scalar steps hold a float plane for each of the first eight planes.
  // The vector kernels hold one float plane that each colour plane uses in
  // turn, and the samples of every colour plane, which they make within the
  // plane's column pass.
  float* planes[MaxPlaneBuffers];
  int planeCount;
  float* imaginary;
  // Colour plane p's samples start at p x pixels x bytesPerSample.
  unsigned char* samples;
  int sampleBytes;  // per pixel, 0: no samples
  uint64_t pixels;
  // The workers, lent by the system and idle between renders; null until a
  // render wants some.
  WorkerPool* pool;
};

// Makes the workspace hold planeCount float planes and the imaginary plane of
// `pixels` floats, and sampleBytes x pixels bytes of samples. Buffers that
// fit are kept; otherwise everything is released before anything is
// allocated, so that old and new never add up. False when memory runs out,
// with the buffers released. The workers stay.
bool FitRenderWorkspace(RenderWorkspace* workspace, int planeCount, uint64_t pixels,
                        int sampleBytes);

// Sets *pool to threads for a render that uses `threads` of them, the
// calling one included: the workspace's own when that many were asked for,
// else new ones in their place (the old ones ended first); null for one
// thread.
// False when memory runs out, with *pool null.
bool FitWorkerPool(RenderWorkspace* workspace, int threads, WorkerPool** pool);

// The float planes only: the vector kernels are done with them once the last
// colour plane has its samples.
void ReleaseFloatPlanes(RenderWorkspace* workspace);

// The buffers, not the workers: a caller that renders again soon (the
// dialog) keeps its threads and gives back the memory.
void ReleaseRenderBuffers(RenderWorkspace* workspace);

// Everything, the workers ended; the workspace is then empty. Accepts an
// empty one.
void ReleaseRenderWorkspace(RenderWorkspace* workspace);
