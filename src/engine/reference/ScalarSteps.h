// The plain steps over whole planes, as the first renders took them: the
// rows, a transposition, the columns as rows, and back. The reference that
// every kernel's render, which leaves the planes in place, reproduces bit
// for bit. Linked by the tests and benchmarks; no product code calls it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/kernels/ScalarKernel.h"
#include "engine/render/RenderHooks.h"
#include "engine/samples/SampleConversion.h"
#include "engine/transform/ChirpTransform.h"

// Transforms `lines` consecutive lines of `length` samples with one plan,
// polling the hooks' stop at lines 0, 200, 400, ... (null hooks: never). A
// length of 1 is the identity.
RenderStatus TransformLines(const RenderHooks* hooks, int centre, int inverse, int32_t length,
                            int32_t lines, float* re, float* im);

// 0: the plane of h rows of w floats now holds w rows of h floats; 1: out
// of memory, plane unchanged.
int TransposePlane(int w, int h, float* plane);

// Transforms the rows, then the columns, of a w x h plane pair (row-major);
// on RenderDone the planes are left transposed (w rows of h samples).
// RenderNoMemory for a plan or a transposition that could not be had. A pass
// over lines of one sample is the identity.
RenderStatus Transform2D(const RenderHooks* hooks, int centre, int inverse, int w, int h,
                         float* re, float* im);

// A colour plane of w x h samples (row-major) replaced by its centred
// magnitude spectrum, the imaginary buffer cleared first; the brightness is
// read from the hooks at the magnitude step.
RenderStatus TransformColourPlane(const RenderHooks& hooks, int32_t w, int32_t h, float* plane,
                                  float* imaginary);
