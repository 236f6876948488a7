// Writing PNG files of 8 or 16 bits per sample. stb_image_write writes only
// 8 bits, so the file is put together here around its zlib compressor.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "Image.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace {

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0xFFFFFFFFu) {
  static uint32_t table[256];
  if (table[1] == 0) {
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[n] = c;
    }
  }
  for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return crc;
}

void PutBigEndian32(uint8_t* out, uint32_t value) {
  out[0] = uint8_t(value >> 24);
  out[1] = uint8_t(value >> 16);
  out[2] = uint8_t(value >> 8);
  out[3] = uint8_t(value);
}

bool WriteChunk(FILE* file, const char type[5], const uint8_t* data, uint32_t size) {
  uint8_t header[8];
  PutBigEndian32(header, size);
  std::memcpy(header + 4, type, 4);
  uint8_t trailer[4];
  PutBigEndian32(trailer, Crc32(data, size, Crc32(header + 4, 4)) ^ 0xFFFFFFFFu);
  return std::fwrite(header, 1, 8, file) == 8 && (size == 0 || std::fwrite(data, 1, size, file) == size) &&
         std::fwrite(trailer, 1, 4, file) == 4;
}

// Each row behind a filter byte 0, samples big-endian as PNG stores them.
std::vector<uint8_t> RawRows(const Image& image) {
  size_t rowBytes = image.RowBytes();
  std::vector<uint8_t> raw((rowBytes + 1) * size_t(image.height));
  for (int y = 0; y < image.height; ++y) {
    uint8_t* out = raw.data() + size_t(y) * (rowBytes + 1);
    *out++ = 0;
    const uint8_t* in = image.Row(y);
    if (image.bitDepth == 8) {
      std::memcpy(out, in, rowBytes);
      continue;
    }
    const auto* samples = reinterpret_cast<const uint16_t*>(in);
    for (size_t i = 0; i < rowBytes / 2; ++i) {
      uint16_t v = PngFromHost16(samples[i]);
      out[2 * i] = uint8_t(v >> 8);
      out[2 * i + 1] = uint8_t(v);
    }
  }
  return raw;
}

uint8_t ColourType(const Image& image) {
  if (image.colourPlanes == 3) return image.hasAlpha ? 6 : 2;
  return image.hasAlpha ? 4 : 0;
}

}  // namespace

bool WritePng(const std::string& path, const Image& image, std::string& error) {
  std::vector<uint8_t> raw;
  try {
    raw = RawRows(image);
  } catch (const std::bad_alloc&) {
    error = "out of memory writing " + path;
    return false;
  }
  if (raw.size() > size_t(INT32_MAX)) {
    error = path + ": the image is too large for one PNG stream";
    return false;
  }
  int compressedSize = 0;
  std::unique_ptr<uint8_t, decltype(&std::free)> compressed(
      stbi_zlib_compress(raw.data(), int(raw.size()), &compressedSize, 8), &std::free);
  if (compressed == nullptr) {
    error = "out of memory compressing " + path;
    return false;
  }
  uint8_t header[13];
  PutBigEndian32(header, uint32_t(image.width));
  PutBigEndian32(header + 4, uint32_t(image.height));
  header[8] = uint8_t(image.bitDepth);
  header[9] = ColourType(image);
  header[10] = header[11] = header[12] = 0;
  static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  bool written = std::fwrite(signature, 1, 8, file) == 8 && WriteChunk(file, "IHDR", header, 13) &&
                 WriteChunk(file, "IDAT", compressed.get(), uint32_t(compressedSize)) &&
                 WriteChunk(file, "IEND", nullptr, 0);
  written = (std::fclose(file) == 0) && written;
  if (!written) error = "cannot write " + path + ": the disk refused the data";
  return written;
}
