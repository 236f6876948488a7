// Reading PNG files through stb_image, keeping 16-bit samples at 16 bits.
#include <cstdio>
#include <cstring>
#include <memory>

#include "Image.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include <stb_image.h>

namespace {

struct StbFree {
  void operator()(void* p) const { stbi_image_free(p); }
};

// On success total is the image's size in bytes; on failure the caller must not use it.
bool SizeFits(int width, int height, int planes, int bytes, size_t& total) {
  if (width <= 0 || height <= 0) return false;
  // The plug-in API counts rows and columns in signed 16 bits.
  if (width > 32767 || height > 32767) return false;
  total = size_t(width) * size_t(height);
  // Dividing the limit instead of multiplying the total keeps the test itself from overflowing
  // where size_t has 32 bits.
  if (total > SIZE_MAX / size_t(planes * bytes)) return false;
  total *= size_t(planes * bytes);
  return true;
}

}  // namespace

// Maps 0..65535 to 0..32768, rounding to nearest. The largest sum is exactly 2147483647, so 32
// bits hold it.
uint16_t HostFromPng16(uint16_t value) { return uint16_t((uint32_t(value) * 32768u + 32767u) / 65535u); }

uint16_t PngFromHost16(uint16_t value) {
  // Values above the host's maximum are clamped; without this 32769 would come out as 65537 and
  // wrap to 1. Below it, 16384 becomes 32768.
  if (value >= 32768u) return 65535u;
  return uint16_t((uint32_t(value) * 65535u + 16384u) / 32768u);
}

bool ReadPng(const std::string& path, Image& image, std::string& error) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    error = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  int width = 0, height = 0, channels = 0;
  // Asked before loading, because the 8-bit loader would reduce 16-bit samples; stb_image puts the
  // file position back afterwards.
  bool sixteen = stbi_is_16_bit_from_file(file) != 0;
  std::unique_ptr<void, StbFree> pixels(
      sixteen ? static_cast<void*>(stbi_load_from_file_16(file, &width, &height, &channels, 0))
              : static_cast<void*>(stbi_load_from_file(file, &width, &height, &channels, 0)));
  std::fclose(file);
  if (pixels == nullptr) {
    error = path + " is not a PNG image that can be read (" + stbi_failure_reason() + ")";
    return false;
  }
  image.width = width;
  image.height = height;
  // The load asked for 0 channels, which keeps the file's own count: 1 gray, 2 gray with alpha, 3
  // RGB, 4 RGB with alpha.
  image.colourPlanes = channels >= 3 ? 3 : 1;
  image.hasAlpha = channels == 2 || channels == 4;
  image.bitDepth = sixteen ? 16 : 8;
  size_t bytes = 0;
  if (!SizeFits(width, height, channels, image.BytesPerSample(), bytes)) {
    error = path + " is larger than a host can hand to a filter (at most 32767 x 32767)";
    return false;
  }
  try {
    image.samples.assign(static_cast<uint8_t*>(pixels.get()), static_cast<uint8_t*>(pixels.get()) + bytes);
  } catch (const std::bad_alloc&) {
    error = "out of memory reading " + path;
    return false;
  }
  if (sixteen) {
    auto* samples = reinterpret_cast<uint16_t*>(image.samples.data());
    // Converts in place; bytes / 2 is the number of samples, alpha included.
    for (size_t i = 0; i < bytes / 2; ++i) samples[i] = HostFromPng16(samples[i]);
  }
  return true;
}
