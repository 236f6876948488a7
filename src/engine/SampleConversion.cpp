/*
 * Converts between the host's interleaved 8-bit or 16-bit samples and separate row-major float
 * planes, in plain scalar code. LayoutOf gathers the host's pointers, strides and area into the
 * layout that ReadPlanes and WritePlanes walk. Both visit rows and columns in the same order, so
 * float k of a buffer belongs to the same pixel on the way in and out. StoreMagnitude works
 * between the two, turning a transformed plane into the values that WritePlanes scales and clamps.
 */
#include <cmath>
#include <cstring>

#include "engine/RenderSteps.h"

namespace {

// The host's 16-bit range tops out at 32768, not 65535.
constexpr int32_t Ceiling8 = 255;
constexpr int32_t Ceiling16 = 32768;

// Copies the two bytes instead of casting the pointer, so the address need not be even.
int32_t LoadSample(const unsigned char* at, int32_t bytesPerSample) {
  if (bytesPerSample == 1) return *at;
  uint16_t sample;
  std::memcpy(&sample, at, sizeof sample);
  return sample;
}

// The sample must already lie within the range: the casts wrap, so 256 would be stored as 0 in 8
// bits.
void StoreSample(unsigned char* at, int32_t bytesPerSample, int32_t sample) {
  if (bytesPerSample == 1) {
    *at = static_cast<unsigned char>(sample);
    return;
  }
  const uint16_t value = static_cast<uint16_t>(sample);
  std::memcpy(at, &value, sizeof value);
}

// The product is made in double and rounded to float once. The top of each range, 255 or 32768,
// becomes 1.0; a 16-bit sample above 32768 becomes more than 1.
float FloatFromSample(int32_t sample, int32_t bytesPerSample) {
  if (bytesPerSample == 1) return float(sample * (1.0 / 255.0));
  return float(sample * (1.0 / 32768.0));
}

}  // namespace

int BytesPerSample(int16 imageMode) {
  return imageMode == plugInModeGray16 || imageMode == plugInModeRGB48 ? 2 : 1;
}

// Modes not named here count every plane as colour, up to MaxPlaneBuffers. RGB with 4 planes gives
// 3, so the fourth passes through; another mode with 10 planes gives 8.
int TransformedPlaneCount(int16 imageMode, int planes) {
  int colour = planes;
  if (imageMode == plugInModeGrayScale || imageMode == plugInModeGray16) colour = 1;
  if (imageMode == plugInModeRGBColor || imageMode == plugInModeRGB48) colour = 3;
  if (colour > planes) colour = planes;
  return colour < MaxPlaneBuffers ? colour : MaxPlaneBuffers;
}

SampleLayout LayoutOf(const InstanceData* instance) {
  const FilterRecord* record = instance->filterRecord;
  const Rect& rect = instance->workRect;
  SampleLayout layout{};
  layout.inData = static_cast<const unsigned char*>(record->inData);
  layout.inRowBytes = record->inRowBytes;
  layout.inColumnBytes = record->inColumnBytes;
  layout.outData = static_cast<unsigned char*>(record->outData);
  layout.outRowBytes = record->outRowBytes;
  layout.outColumnBytes = record->outColumnBytes;
  layout.top = rect.top;
  layout.left = rect.left;
  // The right and bottom edges lie just outside the area: left 10 and right 14 give a width of 4,
  // columns 10 to 13.
  layout.width = int32_t(rect.right) - rect.left;
  layout.height = int32_t(rect.bottom) - rect.top;
  layout.planes = record->planes;
  layout.bytesPerSample = BytesPerSample(record->imageMode);
  return layout;
}

// Each buffer must hold width x height floats, and bufferCount must not exceed the layout's
// planes, or the inner loop would read into the next pixel.
void ReadPlanes(const SampleLayout& layout, float* const* buffers, int bufferCount) {
  const ptrdiff_t pixelBytes = ptrdiff_t(layout.planes) * layout.bytesPerSample;
  size_t k = 0;
  // Row and column numbers are those of the whole buffer, so inData points at row 0, column 0, not
  // at the area's corner.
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

int32_t SampleFromFloat(float value, int32_t ceiling) {
  const double v = double(value) * ceiling;
  // Rounded and clamped in double, so that no product is ever out of the
  // integer range, whatever the brightness.
  const double rounded = v >= 0 ? std::trunc(v + 0.5) : std::trunc(v - 0.5);
  // Both limits are tested before the cast. At ceiling 255, 0.5 gives 127.5 and is stored as 128;
  // -0.001 truncates to -0.0, which passes both tests and converts to 0.
  if (rounded > ceiling) return ceiling;
  if (rounded < 0) return 0;
  return int32_t(rounded);
}

void WritePlanes(const SampleLayout& layout, const float* const* buffers, int bufferCount) {
  const int32_t bytes = layout.bytesPerSample;
  const int32_t ceiling = bytes == 1 ? Ceiling8 : Ceiling16;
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
          // Only 16-bit samples can exceed their ceiling: 40000 is stored as 32768.
          if (sample > ceiling) sample = ceiling;
        }
        StoreSample(target + p * bytes, bytes, sample);
      }
    }
  }
}

// The result replaces re, while im is only read. With re -0.015625, im 0.0078125 and brightness 1,
// the sum 0.0234375 becomes 0.46875, which WritePlanes stores as 120 in 8 bits.
void StoreMagnitude(float* re, const float* im, size_t count, int brightness) {
  for (size_t k = 0; k < count; ++k) {
    const double sum = double(std::fabs(im[k])) + double(std::fabs(re[k]));
    // The order of the products and the single rounding to float are part of the result that
    // faster variants must match.
    re[k] = float(sum * brightness * 20.0);
  }
}
