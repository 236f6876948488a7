// The image reader on any bytes: it must refuse or decode without reading
// outside the input, leaking or crashing, and what it decodes must survive
// filterhost's own PNG writer unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Image image;
  std::string error;
  if (!DecodeImage(data, size, "input", image, error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (image.samples.size() != image.RowBytes() * size_t(image.height)) std::abort();
  std::vector<uint8_t> png;
  if (!EncodePng(image, png, error)) return 0;
  Image again;
  if (!DecodeImage(png.data(), png.size(), "written", again, error)) std::abort();
  if (again.samples != image.samples || again.width != image.width || again.Planes() != image.Planes() ||
      again.bitDepth != image.bitDepth)
    std::abort();
  return 0;
}
