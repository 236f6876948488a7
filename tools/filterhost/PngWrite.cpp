// Writing PNG files of 8 or 16 bits per sample over zlib: stb_image_write
// writes only 8 bits, and its own compressor makes files 1.3 to 1.6 times
// larger than common writers do.
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "Image.h"
#include "PngFilters.h"

namespace {

void PutBigEndian32(uint8_t* out, uint32_t value) {
  out[0] = uint8_t(value >> 24);
  out[1] = uint8_t(value >> 16);
  out[2] = uint8_t(value >> 8);
  out[3] = uint8_t(value);
}

void PutChunk(std::vector<uint8_t>& out, const char type[5], const uint8_t* data, uint32_t size) {
  size_t at = out.size();
  out.resize(at + 12 + size);
  PutBigEndian32(&out[at], size);
  std::memcpy(&out[at + 4], type, 4);
  if (size > 0) std::memcpy(&out[at + 8], data, size);
  uLong crc = crc32(crc32(0L, Z_NULL, 0), &out[at + 4], uInt(size + 4));
  PutBigEndian32(&out[at + 8 + size], uint32_t(crc));
}

// Samples big-endian as PNG stores them, in the PNG range.
void StoreRow(const Image& image, int y, uint8_t* out) {
  size_t rowBytes = image.RowBytes();
  const uint8_t* in = image.Row(y);
  if (image.bitDepth == 8) {
    std::memcpy(out, in, rowBytes);
    return;
  }
  const auto* samples = reinterpret_cast<const uint16_t*>(in);
  for (size_t i = 0; i < rowBytes / 2; ++i) {
    uint16_t v = PngFromHost16(samples[i]);
    out[2 * i] = uint8_t(v >> 8);
    out[2 * i + 1] = uint8_t(v);
  }
}

// Every row behind its filter byte: unfiltered, or each row with the filter
// that PngFilters chooses for it.
std::vector<uint8_t> FilteredRows(const Image& image, bool adaptive) {
  size_t rowBytes = image.RowBytes();
  std::vector<uint8_t> previous(rowBytes, 0), current(rowBytes);
  std::vector<uint8_t> raw((rowBytes + 1) * size_t(image.height));
  int pixelBytes = image.Planes() * image.BytesPerSample();
  for (int y = 0; y < image.height; ++y) {
    StoreRow(image, y, current.data());
    uint8_t* out = raw.data() + size_t(y) * (rowBytes + 1);
    if (adaptive) {
      FilterRow(current.data(), previous.data(), rowBytes, pixelBytes, out);
    } else {
      out[0] = 0;
      std::memcpy(out + 1, current.data(), rowBytes);
    }
    previous.swap(current);
  }
  return raw;
}

// The deflate stream of the rows; empty when memory runs out.
std::vector<uint8_t> Compress(const std::vector<uint8_t>& raw, int level, int strategy) {
  z_stream stream{};
  if (deflateInit2(&stream, level, Z_DEFLATED, 15, 9, strategy) != Z_OK) return {};
  std::vector<uint8_t> out(deflateBound(&stream, uLong(raw.size())));
  stream.next_in = const_cast<Bytef*>(raw.data());
  stream.avail_in = uInt(raw.size());
  stream.next_out = out.data();
  stream.avail_out = uInt(out.size());
  bool done = deflate(&stream, Z_FINISH) == Z_STREAM_END;
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (!done) return {};
  out.shrink_to_fit();
  return out;
}

// Every eighth band of eight rows: enough of the image to tell which way
// it compresses better, at an eighth of the cost.
std::vector<uint8_t> Sample(const std::vector<uint8_t>& rows, size_t rowBytes) {
  size_t count = rows.size() / rowBytes;
  if (count < 64) return rows;
  std::vector<uint8_t> sample;
  for (size_t y = 0; y < count; y += 64) {
    size_t band = std::min<size_t>(8, count - y) * rowBytes;
    sample.insert(sample.end(), rows.begin() + long(y * rowBytes), rows.begin() + long(y * rowBytes + band));
  }
  return sample;
}

// Ways to compress, measured on photographs, spectra and the sample image:
// photographs and spectra come out smallest at level 4 with the filtered
// strategy, with or without row filters (and five to twenty times faster
// than level 9, which is often larger there); flat shapes with sharp edges
// want no filters and a longer search.
struct Method {
  bool rowFilters;
  int level;
  int strategy;
};
const Method kMethods[] = {{true, 4, Z_FILTERED}, {false, 4, Z_FILTERED}, {false, 6, Z_DEFAULT_STRATEGY}};

// The image data by whichever method compresses a sample of the rows best.
std::vector<uint8_t> ImageData(const Image& image) {
  size_t rowBytes = image.RowBytes() + 1;
  std::vector<uint8_t> filtered = FilteredRows(image, true), plain = FilteredRows(image, false);
  const Method* best = nullptr;
  size_t bestSize = 0;
  for (const Method& method : kMethods) {
    const std::vector<uint8_t>& rows = method.rowFilters ? filtered : plain;
    size_t size = Compress(Sample(rows, rowBytes), method.level, method.strategy).size();
    if (size == 0) return {};
    if (best == nullptr || size < bestSize) {
      best = &method;
      bestSize = size;
    }
  }
  return Compress(best->rowFilters ? filtered : plain, best->level, best->strategy);
}

uint8_t ColourType(const Image& image) {
  if (image.colourPlanes == 3) return image.hasAlpha ? 6 : 2;
  return image.hasAlpha ? 4 : 0;
}

}  // namespace

bool EncodePng(const Image& image, std::vector<uint8_t>& file, std::string& error) {
  if ((image.RowBytes() + 1) * size_t(image.height) > size_t(INT32_MAX)) {
    error = "the image is too large for one PNG stream";
    return false;
  }
  uint8_t header[13];
  PutBigEndian32(header, uint32_t(image.width));
  PutBigEndian32(header + 4, uint32_t(image.height));
  header[8] = uint8_t(image.bitDepth);
  header[9] = ColourType(image);
  header[10] = header[11] = header[12] = 0;
  static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  try {
    std::vector<uint8_t> data = ImageData(image);
    if (data.empty()) throw std::bad_alloc();
    file.assign(signature, signature + 8);
    PutChunk(file, "IHDR", header, 13);
    PutChunk(file, "IDAT", data.data(), uint32_t(data.size()));
    PutChunk(file, "IEND", nullptr, 0);
  } catch (const std::bad_alloc&) {
    error = "out of memory compressing the image";
    return false;
  }
  return true;
}

bool WritePng(const std::string& path, const Image& image, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!EncodePng(image, bytes, error)) {
    error = path + ": " + error;
    return false;
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  written = (std::fclose(file) == 0) && written;
  if (!written) error = "cannot write " + path + ": the disk refused the data";
  return written;
}
