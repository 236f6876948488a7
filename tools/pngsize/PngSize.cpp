// pngsize: how large filterhost's PNG writer makes images, against the
// writer it had before (stb's deflate of unfiltered rows) and, for 8-bit
// images, stb_image_write's PNG writer. For scripts/measure-png-sizes.sh.
//
//   pngsize FILE.png...                  one line per file: bytes of each writer
//   pngsize --photo OUT.png SIDE DEPTH   writes a photo-like RGB image
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Image.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

namespace {

// The former writer's image data: unfiltered rows through stb's deflate at
// its level 8.
size_t FormerSize(const Image& image) {
  std::vector<uint8_t> raw;
  for (int y = 0; y < image.height; ++y) {
    raw.push_back(0);
    const uint8_t* row = image.Row(y);
    for (size_t i = 0; i < image.RowBytes(); i += image.BytesPerSample()) {
      if (image.bitDepth == 8) {
        raw.push_back(row[i]);
      } else {
        uint16_t v = PngFromHost16(*reinterpret_cast<const uint16_t*>(row + i));
        raw.push_back(uint8_t(v >> 8));
        raw.push_back(uint8_t(v));
      }
    }
  }
  int size = 0;
  unsigned char* data = stbi_zlib_compress(raw.data(), int(raw.size()), &size, 8);
  std::free(data);
  return size_t(size) + 8 + 25 + 12 + 12;  // signature, IHDR, IDAT and IEND around it
}

void Count(void* context, void*, int size) { *static_cast<size_t*>(context) += size_t(size); }

size_t StbWriterSize(const Image& image) {
  size_t size = 0;
  if (image.bitDepth != 8) return 0;
  stbi_write_png_to_func(Count, &size, image.width, image.height, image.Planes(), image.samples.data(),
                         int(image.RowBytes()));
  return size;
}

int WritePhoto(const char* path, int side, int depth) {
  Image image;
  image.width = image.height = side;
  image.colourPlanes = 3;
  image.bitDepth = depth;
  image.samples.resize(image.RowBytes() * side);
  uint32_t seed = 1;
  const double top = depth == 8 ? 255.0 : 32768.0;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      for (int p = 0; p < 3; ++p) {
        double u = double(x) / side, v = double(y) / side;
        double dx = u - 0.6, dy = v - 0.55;
        double hill = 1.0 / (1.0 + std::exp((std::sqrt(dx * dx + dy * dy) - 0.25) * 40.0));
        seed = seed * 1664525u + 1013904223u;
        double value = (0.35 + 0.4 * v + 0.1 * std::sin(9.4 * u + 4.4 * v)) * (1 - hill) +
                       (0.25 + 0.15 * p + 0.1 * std::cos(9 * u + p)) * hill + (double(seed >> 24) / 255.0 - 0.5) * 0.02;
        long s = std::lround(std::fmin(std::fmax(value, 0.0), 1.0) * top);
        size_t at = (size_t(y) * side + x) * 3 + p;
        if (depth == 8) image.samples[at] = uint8_t(s);
        else reinterpret_cast<uint16_t*>(image.samples.data())[at] = uint16_t(s);
      }
  std::string error;
  if (!WritePng(path, image, error)) {
    std::fprintf(stderr, "pngsize: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "--photo") == 0) return WritePhoto(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
  if (argc < 2) {
    std::fputs("usage: pngsize FILE.png... | pngsize --photo OUT.png SIDE DEPTH\n", stderr);
    return 1;
  }
  std::printf("%-40s %10s %10s %10s\n", "file", "filterhost", "former", "stb_write");
  for (int i = 1; i < argc; ++i) {
    Image image;
    std::vector<uint8_t> ours;
    std::string error;
    if (!ReadImage(argv[i], image, error) || !EncodePng(image, ours, error)) {
      std::fprintf(stderr, "pngsize: %s\n", error.c_str());
      return 1;
    }
    std::printf("%-40s %10zu %10zu %10zu\n", argv[i], ours.size(), FormerSize(image), StbWriterSize(image));
  }
  return 0;
}
