// The buffers of a render, owned by its caller: a render takes whichever of
// them fit and allocates the rest, and leaves them all when it returns, so
// that a render that follows at once (a preview render after a stopped one)
// touches no fresh pages. A caller that renders no more releases them.
#pragma once

#include <cstdint>

#include "engine/SampleLayout.h"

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
};

// Makes the workspace hold planeCount float planes and the imaginary plane of
// `pixels` floats, and sampleBytes x pixels bytes of samples. Buffers that
// fit are kept; otherwise everything is released before anything is
// allocated, so that old and new never add up. False when memory runs out,
// with the workspace released.
bool FitRenderWorkspace(RenderWorkspace* workspace, int planeCount, uint64_t pixels,
                        int sampleBytes);

// The float planes only: the vector kernels are done with them once the last
// colour plane has its samples.
void ReleaseFloatPlanes(RenderWorkspace* workspace);

// Everything; the workspace is then empty. Accepts an empty one.
void ReleaseRenderWorkspace(RenderWorkspace* workspace);
