// What a render works on: an area of two buffers of interleaved samples, one
// read and one written, each with its own strides. Nothing here knows where
// the buffers come from.
#pragma once

#include <cstddef>
#include <cstdint>

// The render holds float buffers for at most this many colour planes; the
// scalar steps hold one for each of the first this many planes.
constexpr int MaxPlaneBuffers = 8;

struct SampleLayout {
  const unsigned char* inData;
  ptrdiff_t inRowBytes;     // may be negative: rows bottom up
  ptrdiff_t inColumnBytes;  // from one pixel to the next
  unsigned char* outData;
  ptrdiff_t outRowBytes;
  ptrdiff_t outColumnBytes;
  // The area, in the buffers' own rows and columns.
  int32_t top;
  int32_t left;
  int32_t width;
  int32_t height;
  int32_t planes;          // samples per pixel
  int32_t colourPlanes;    // the leading planes that are transformed; the rest pass through
  int32_t bytesPerSample;  // 1 or 2
};

// The area's first pixel in a row of each buffer (the buffers' own rows).
inline const unsigned char* InputRow(const SampleLayout& layout, int32_t row) {
  return layout.inData + row * layout.inRowBytes + layout.left * layout.inColumnBytes;
}

inline unsigned char* OutputRow(const SampleLayout& layout, int32_t row) {
  return layout.outData + row * layout.outRowBytes + layout.left * layout.outColumnBytes;
}
