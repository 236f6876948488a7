// A colour plane through the vector kernels' passes.
#pragma once

#include "engine/threads/LinePass.h"

// The centred spectrum of a w x h plane pair (row-major) without moving the
// planes: the rows, then the columns, whose elements lie a row apart, in
// neighbouring lanes. The floats are those of the scalar steps' two passes
// and two transpositions, in place. The row pass takes the imaginary parts
// as the zeros they are and writes all of them, so the plane is never
// cleared. A source fills the rows, a sink takes the column strips. The
// lines of each pass are shared among the pool's threads (null: the calling
// thread alone).
// With the plans of a plans.width x plans.height plane.
RenderStatus VectorSpectrum(const LineKernel& kernel, PlanePassPlans& plans,
                            WorkerPool* pool, const RenderHooks* hooks, float* plane,
                            float* imaginary, const LineSource* source = nullptr,
                            const StripSink* sink = nullptr);
// With plans of its own, made and released around it.
RenderStatus VectorSpectrum(const LineKernel& kernel, WorkerPool* pool, const RenderHooks* hooks,
                            int32_t w, int32_t h, float* plane, float* imaginary);

// Plane p of the area read into `plane`, transformed, and made into samples
// (w x h x bytesPerSample bytes, row-major) with the brightness that holds
// when its column pass ends: the plane's rows are read inside the row pass,
// its samples made strip by strip within the column pass, which leaves in
// plane and imaginary the floats of the row pass. The hooks are called on
// the calling thread only. The plans are those of the layout's area.
RenderStatus TransformColourPlaneToSamples(const LineKernel& kernel, PlanePassPlans& plans,
                                           WorkerPool* pool, const SampleLayout& layout,
                                           const RenderHooks& hooks, int p, float* plane,
                                           float* imaginary, unsigned char* samples);
