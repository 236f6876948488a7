#include "engine/samples/SampleConversion.h"

#include <cmath>
#include <cstring>

#include "engine/samples/SampleFormat.h"

namespace {

int32_t LoadSample(const unsigned char* at, int32_t bytesPerSample) {
  if (bytesPerSample == 1) return *at;
  uint16_t sample;
  std::memcpy(&sample, at, sizeof sample);
  return sample;
}

void StoreSample(unsigned char* at, int32_t bytesPerSample, int32_t sample) {
  if (bytesPerSample == 1) {
    *at = static_cast<unsigned char>(sample);
    return;
  }
  const uint16_t value = static_cast<uint16_t>(sample);
  std::memcpy(at, &value, sizeof value);
}

float FloatFromSample(int32_t sample, int32_t bytesPerSample) {
  return float(sample * SampleScale(bytesPerSample));
}

}  // namespace

void ReadPlanes(const SampleLayout& layout, float* const* buffers, int bufferCount) {
  const ptrdiff_t pixelBytes = ptrdiff_t(layout.planes) * layout.bytesPerSample;
  size_t k = 0;
  for (int32_t r = layout.top; r < layout.top + layout.height; ++r) {
    const unsigned char* pixel =
        layout.inData + r * layout.inRowBytes + layout.left * layout.inColumnBytes;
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
    const unsigned char* source =
        layout.inData + r * layout.inRowBytes + layout.left * layout.inColumnBytes;
    unsigned char* target =
        layout.outData + r * layout.outRowBytes + layout.left * layout.outColumnBytes;
    for (int32_t c = 0; c < layout.width; ++c, ++k, source += pixelBytes, target += pixelBytes) {
      for (int p = 0; p < layout.planes; ++p) {
        int32_t sample;
        if (p < bufferCount) {
          sample = SampleFromFloat(buffers[p][k], ceiling);
        } else {
          sample = LoadSample(source + p * bytes, bytes);
          if (sample > ceiling) sample = ceiling;
        }
        StoreSample(target + p * bytes, bytes, sample);
      }
    }
  }
}

void StoreMagnitude(float* re, const float* im, size_t count, int brightness) {
  for (size_t k = 0; k < count; ++k) {
    const double sum = double(std::fabs(im[k])) + double(std::fabs(re[k]));
    re[k] = float(sum * brightness * 20.0);
  }
}
