// The reference's whole-plane steps taken by a kernel's own passes: for the
// scalar kernel the reference itself; for a vector kernel its line passes on
// the pool's threads (null: the calling thread) with a plain transposition
// between them, or its colour plane pass and its magnitudes four at a time.
// What the agreement suites and the checksums hold to the reference.
#pragma once

#include <cstdint>

#include "engine/kernels/LineKernel.h"
#include "engine/render/RenderHooks.h"

class WorkerPool;

// Transform2D: the planes are left transposed (w rows of h samples).
RenderStatus Transform2DByKernel(const LineKernel& kernel, WorkerPool* pool,
                                 const RenderHooks* hooks, int centre, int inverse, int w, int h,
                                 float* re, float* im);

// TransformColourPlane: the centred magnitude spectrum, in place.
RenderStatus ColourPlaneByKernel(const LineKernel& kernel, WorkerPool* pool,
                                 const RenderHooks& hooks, int32_t w, int32_t h, float* plane,
                                 float* imaginary);
