// The plain sample steps, one sample at a time: what the scalar kernel reads
// and writes, and the values that the SSE2 sample steps give.
#pragma once

#include <cstddef>

#include "engine/samples/SampleLayout.h"

// Converts the samples of planes 0 .. bufferCount - 1 of the area to floats,
// row-major.
void ReadPlanes(const SampleLayout& layout, float* const* buffers, int bufferCount);
// Stores every plane of the area into outData: planes below bufferCount from
// their buffers, the others copied from inData. Values are clamped to the
// sample range (negative ones to 0).
void WritePlanes(const SampleLayout& layout, const float* const* buffers, int bufferCount);

// re[k] = (|im[k]| + |re[k]|) x brightness x 20, in double precision.
void StoreMagnitude(float* re, const float* im, size_t count, int brightness);
