// The sample steps of the vector render for processors without SSE2
// (ARM64): the scalar steps' own loops, which the compiler vectorizes for
// NEON, so that each float and each sample is theirs by construction.
#include <cmath>
#include <cstring>

#include "engine/kernels/VectorSampleSteps.h"
#include "engine/samples/SampleFormat.h"

namespace {

int32_t SampleAt(const unsigned char* at, int bytes) {
  if (bytes == 1) return *at;
  uint16_t value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

}  // namespace

void ReadPlaneRowsPlain(const SampleLayout& layout, int plane, int32_t first, int32_t count,
                        float* buffer) {
  const int bytes = layout.bytesPerSample;
  const double factor = SampleScale(bytes);
  const ptrdiff_t pixelBytes = ptrdiff_t(layout.planes) * bytes;
  for (int32_t r = first; r < first + count; ++r) {
    const unsigned char* at = layout.inData + (layout.top + r) * layout.inRowBytes +
                              layout.left * layout.inColumnBytes + plane * bytes;
    float* values = buffer + size_t(r) * layout.width;
    for (int32_t c = 0; c < layout.width; ++c, at += pixelBytes)
      values[c] = float(SampleAt(at, bytes) * factor);
  }
}

void StoreStripSamplesPlain(const float* re, const float* im, ptrdiff_t stride, int32_t rows,
                            int32_t columns, int brightness, int bytesPerSample,
                            unsigned char* out, ptrdiff_t outRowBytes) {
  const int32_t ceiling = SampleCeiling(bytesPerSample);
  for (int32_t r = 0; r < rows; ++r) {
    const float* rowRe = re + r * stride;
    const float* rowIm = im + r * stride;
    unsigned char* row = out + r * outRowBytes;
    for (int32_t k = 0; k < columns; ++k) {
      const double sum = double(std::fabs(rowIm[k])) + double(std::fabs(rowRe[k]));
      const int32_t sample = SampleFromFloat(float(sum * brightness * 20.0), ceiling);
      if (bytesPerSample == 1) {
        row[k] = static_cast<unsigned char>(sample);
      } else {
        const uint16_t value = static_cast<uint16_t>(sample);
        std::memcpy(row + 2 * k, &value, sizeof value);
      }
    }
  }
}
