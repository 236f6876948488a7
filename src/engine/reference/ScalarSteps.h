// The plain steps of the render, one line at a time: the reference that the
// vector kernels reproduce bit for bit. Linked by the tests and benchmarks,
// and by a build without vector kernels, whose only kernel they are.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/transform/ChirpPlan.h"
#include "engine/kernels/LineKernel.h"
#include "engine/samples/SampleLayout.h"

class WorkerPool;

// The kernel of the scalar steps.
const LineKernel& ScalarLineKernel();

// Replaces the first M samples of re and im (N floats each) by the transform:
// forward scaled by 1/N, inverse unscaled. Writes the plan's work block only.
void ChirpTransform(ChirpPlan* plan, int inverse, float* re, float* im);

// Transforms one line of plan->length samples; with centre set, the odd
// samples are negated before and after, which shifts the zero frequency to
// the middle.
void TransformLine(ChirpPlan* plan, int centre, int inverse, float* re, float* im);

// Transforms `lines` consecutive lines of `length` samples with one plan,
// polling the hooks' stop at lines 0, 200, 400, ... (null hooks: never). A
// length of 1 is the identity. With a vector kernel, its line pass on the
// pool's threads (null: the calling thread); the scalar steps ignore the
// pool and keep to the calling thread.
RenderStatus TransformLines(const LineKernel& kernel, WorkerPool* pool, const RenderHooks* hooks,
                            int centre, int inverse, int32_t length, int32_t lines, float* re,
                            float* im);

// 0: the plane of h rows of w floats now holds w rows of h floats; 1: out
// of memory, plane unchanged. A vector kernel moves cache-sized blocks.
int TransposePlane(const LineKernel& kernel, int w, int h, float* plane);

// Transforms the rows, then the columns, of a w x h plane pair (row-major);
// on RenderDone the planes are left transposed (w rows of h samples).
// RenderNoMemory for a plan or a transposition that could not be had. A pass
// over lines of one sample is the identity. The pool as for TransformLines.
RenderStatus Transform2D(const LineKernel& kernel, WorkerPool* pool, const RenderHooks* hooks,
                         int centre, int inverse, int w, int h, float* re, float* im);

// A colour plane of w x h samples (row-major) replaced by its centred
// magnitude spectrum, the imaginary buffer cleared first; the brightness is
// read from the hooks at the magnitude step. The pool as for TransformLines.
RenderStatus TransformColourPlane(const LineKernel& kernel, WorkerPool* pool,
                                  const RenderHooks& hooks, int32_t w, int32_t h, float* plane,
                                  float* imaginary);

// Converts the samples of planes 0 .. bufferCount - 1 of the area to floats,
// row-major.
void ReadPlanes(const SampleLayout& layout, float* const* buffers, int bufferCount);
// Stores every plane of the area into outData: planes below bufferCount from
// their buffers, the others copied from inData. Values are clamped to the
// sample range (negative ones to 0).
void WritePlanes(const SampleLayout& layout, const float* const* buffers, int bufferCount);

// re[k] = (|im[k]| + |re[k]|) x brightness x 20, in double precision.
void StoreMagnitude(float* re, const float* im, size_t count, int brightness);
// The same with SSE2 doubles.
void StoreMagnitudeSse2(float* re, const float* im, size_t count, int brightness);
// The transposition of a w x h plane into target, in cache-sized blocks.
void TransposeBlocked(int w, int h, const float* source, float* target);
