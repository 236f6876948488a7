/*
 * Moves an area between interleaved integer samples and one float buffer per plane. ReadPlanes and
 * WritePlanes walk it in the same row-major order, so index k means the same pixel in both.
 */
#include "engine/samples/SampleConversion.h"

#include <cmath>

#include "engine/samples/SampleFormat.h"

namespace {

float FloatFromSample(int32_t sample, int32_t bytesPerSample) {
  // The product is a double, rounded once to float: 8-bit 255 gives 1.0, and 16-bit 65535 gives
  // nearly 2, unclamped.
  return float(sample * SampleScale(bytesPerSample));
}

}  // namespace

void ReadPlanes(const SampleLayout& layout, float* const* buffers, int bufferCount) {
  // Pixels within a row must be packed; the layout's column strides only place the left edge.
  const ptrdiff_t pixelBytes = ptrdiff_t(layout.planes) * layout.bytesPerSample;
  // Runs on across rows without padding, so each buffer needs width x height floats.
  size_t k = 0;
  for (int32_t r = layout.top; r < layout.top + layout.height; ++r) {
    const unsigned char* pixel = InputRow(layout, r);
    for (int32_t c = 0; c < layout.width; ++c, ++k, pixel += pixelBytes) {
      for (int p = 0; p < bufferCount; ++p) {
        const int32_t sample = LoadSample(pixel + p * layout.bytesPerSample, layout.bytesPerSample);
        buffers[p][k] = FloatFromSample(sample, layout.bytesPerSample);
      }
    }
  }
}

void WritePlanes(const SampleLayout& layout, const float* const* buffers, int bufferCount) {
  const int32_t bytes = layout.bytesPerSample;
  const int32_t ceiling = SampleCeiling(bytes);
  const ptrdiff_t pixelBytes = ptrdiff_t(layout.planes) * bytes;
  size_t k = 0;
  for (int32_t r = layout.top; r < layout.top + layout.height; ++r) {
    const unsigned char* source = InputRow(layout, r);
    unsigned char* target = OutputRow(layout, r);
    for (int32_t c = 0; c < layout.width; ++c, ++k, source += pixelBytes, target += pixelBytes) {
      for (int p = 0; p < layout.planes; ++p) {
        int32_t sample;
        if (p < bufferCount) {
          sample = SampleFromFloat(buffers[p][k], ceiling);
        } else {
          sample = LoadSample(source + p * bytes, bytes);
          // Only 16-bit input can exceed its ceiling: 40000 is stored as 32768.
          if (sample > ceiling) sample = ceiling;
        }
        StoreSample(target + p * bytes, bytes, sample);
      }
    }
  }
}

void StoreMagnitude(float* re, const float* im, size_t count, int brightness) {
  for (size_t k = 0; k < count; ++k) {
    // Both parts are read before re[k] is overwritten: -3 and 4 at brightness 2 give 7 x 2 x 20 =
    // 280.
    const double sum = double(std::fabs(im[k])) + double(std::fabs(re[k]));
    re[k] = float(sum * brightness * 20.0);
  }
}
