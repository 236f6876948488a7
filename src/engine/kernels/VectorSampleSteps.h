// The sample steps of the vector kernels: reading a plane's rows into
// floats, making samples of a column pass's strips, and interleaving the
// planes' samples into the output buffer. Each gives the bits of the scalar
// steps (ReadPlanes, StoreMagnitude with SampleFromFloat, WritePlanes).
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/samples/SampleLayout.h"

// Rows first .. first + count - 1 of the area's plane into buffer (rows of
// width floats, row first at buffer + first x width), four samples at a time.
void ReadPlaneRowsSse2(const SampleLayout& layout, int plane, int32_t first, int32_t count,
                       float* buffer);

// Magnitudes and samples in one sweep over `rows` rows of `columns`
// elements lying `stride` floats apart in re and im, into rows of samples
// (bytesPerSample each) outRowBytes apart from out: a strip of a column pass
// into its place in a row-major plane of samples, or a whole plane.
void StoreStripSamplesSse2(const float* re, const float* im, ptrdiff_t stride, int32_t rows,
                           int32_t columns, int brightness, int bytesPerSample,
                           unsigned char* out, ptrdiff_t outRowBytes);

// The same two steps for processors without SSE2 (ARM64), in plain loops.
void ReadPlaneRowsPlain(const SampleLayout& layout, int plane, int32_t first, int32_t count,
                        float* buffer);
void StoreStripSamplesPlain(const float* re, const float* im, ptrdiff_t stride, int32_t rows,
                            int32_t columns, int brightness, int bytesPerSample,
                            unsigned char* out, ptrdiff_t outRowBytes);

// The ones this processor runs.
inline void ReadPlaneRows(const SampleLayout& layout, int plane, int32_t first, int32_t count,
                          float* buffer) {
#if defined(__aarch64__)
  ReadPlaneRowsPlain(layout, plane, first, count, buffer);
#else
  ReadPlaneRowsSse2(layout, plane, first, count, buffer);
#endif
}
inline void StoreStripSamples(const float* re, const float* im, ptrdiff_t stride, int32_t rows,
                              int32_t columns, int brightness, int bytesPerSample,
                              unsigned char* out, ptrdiff_t outRowBytes) {
#if defined(__aarch64__)
  StoreStripSamplesPlain(re, im, stride, rows, columns, brightness, bytesPerSample, out, outRowBytes);
#else
  StoreStripSamplesSse2(re, im, stride, rows, columns, brightness, bytesPerSample, out, outRowBytes);
#endif
}

// Rows first .. first + count - 1 of the area into outData: the colour
// planes from their packed samples (rows of width samples, one plane after
// the other), the others copied from inData with the ceiling. A plane that
// nothing transformed comes back as its samples clamped to the ceiling, as
// WritePlanes gives it: s / 255 or s / 32768 as a float, times the ceiling,
// is within far less than a half of s.
void WritePackedRows(const SampleLayout& layout, const unsigned char* const* packed,
                     int packedCount, int32_t first, int32_t count);
