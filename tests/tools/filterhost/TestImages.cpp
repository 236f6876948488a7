/*
 * Makes repeatable pictures from a seed and turns them into file bytes in memory, so that a test
 * knows what a reader should give back. Some encoders pass the interleaved samples to
 * stb_image_write, whose output Append gathers; the gray JPEG and the PSD are built byte by byte
 * with the big-endian, PackBits and bit-writing helpers. 16-bit samples are kept in the host range
 * 0 to 32768 and pass through PngFromHost16 where a format wants 0 to 65535.
 */
#include "TestImages.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

namespace {

// The callback for stb_image_write, which may deliver a file in many pieces. Each is copied to the
// end of the Bytes behind context, so the order of the calls is the order of the file.
void Append(void* context, void* data, int size) {
  auto* out = static_cast<Bytes*>(context);
  out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

// index counts samples, not bytes. The value is clamped to 0 to 1 before scaling, so grain cannot
// wrap around: 0.5 becomes 128 at 8 bits and 16384 at 16 bits, and 1.01 becomes the top value.
void SetSample(Image& image, size_t index, double value) {
  double top = image.bitDepth == 8 ? 255.0 : 32768.0;
  long v = std::lround(std::fmin(std::fmax(value, 0.0), 1.0) * top);
  if (image.bitDepth == 8) image.samples[index] = uint8_t(v);
  else reinterpret_cast<uint16_t*>(image.samples.data())[index] = uint16_t(v);
}

void PutBe16(Bytes& out, uint32_t v) {
  out.push_back(uint8_t(v >> 8));
  out.push_back(uint8_t(v));
}

void PutBe32(Bytes& out, uint32_t v) {
  PutBe16(out, v >> 16);
  PutBe16(out, v & 0xFFFF);
}

// PackBits: runs of three or more equal bytes as repeat packets, the rest
// as literal packets of at most 128 bytes.
Bytes PackBits(const Bytes& row) {
  Bytes out;
  size_t i = 0;
  while (i < row.size()) {
    size_t run = 1;
    while (i + run < row.size() && run < 128 && row[i + run] == row[i]) ++run;
    if (run >= 3) {
      // A header above 128 means "repeat the next byte 257 - header times": a run of 3 gives 254
      // and a run of 128 gives 129. The limit of 128 keeps the header from reaching 128, which
      // repeats nothing.
      out.push_back(uint8_t(257 - run));
      out.push_back(row[i]);
      i += run;
      continue;
    }
    // The literal ends where three equal bytes begin. That is not the case at i itself, since the
    // run there was shorter than 3, so length is at least 1 and length - 1 cannot wrap. A A B C C
    // C gives header 2 with A A B, then 254 with C.
    size_t start = i, length = 0;
    while (i < row.size() && length < 128 &&
           !(i + 2 < row.size() && row[i] == row[i + 1] && row[i] == row[i + 2])) {
      ++i;
      ++length;
    }
    out.push_back(uint8_t(length - 1));
    out.insert(out.end(), row.begin() + long(start), row.begin() + long(start + length));
  }
  return out;
}

// One channel's row as the PSD stores it: big-endian, in the file's range.
Bytes PsdRow(const Image& image, int y, int channel) {
  Bytes row;
  for (int x = 0; x < image.width; ++x) {
    // Samples are interleaved, so one channel is picked out at a stride of a whole pixel. For
    // 16-bit RGBA, x = 2 and channel 1 lie at (2 * 4 + 1) * 2 = 18 bytes.
    const uint8_t* s = image.Row(y) + (size_t(x) * image.Planes() + channel) * image.BytesPerSample();
    if (image.bitDepth == 8) row.push_back(*s);
    else PutBe16(row, PngFromHost16(*reinterpret_cast<const uint16_t*>(s)));
  }
  return row;
}

// Bits into bytes for a JPEG scan: most significant first, a 0 stuffed after
// each FF, the last byte filled with ones.
struct BitWriter {
  Bytes& out;
  uint32_t buffer = 0;
  int count = 0;
  // Writes the low length bits of bits, highest first, and passes on each byte as soon as it has
  // eight.
  void Put(uint32_t bits, int length) {
    for (int i = length - 1; i >= 0; --i) {
      buffer = buffer << 1 | ((bits >> i) & 1);
      if (++count == 8) Flush();
    }
  }
  void Flush() {
    out.push_back(uint8_t(buffer));
    // Within a scan a decoder takes FF as the start of a marker unless a 0 follows it.
    if (uint8_t(buffer) == 0xFF) out.push_back(0);
    buffer = 0;
    count = 0;
  }
  void Finish() {
    while (count != 0) Put(1, 1);
  }
};

void PutSegment(Bytes& out, uint8_t marker, const Bytes& body) {
  out.push_back(0xFF);
  out.push_back(marker);
  // The length counts its own two bytes but not the marker: a body of 65 bytes is written as 67.
  PutBe16(out, uint32_t(body.size() + 2));
  out.insert(out.end(), body.begin(), body.end());
}

// The DC coefficient of the block at (bx, by): with every quantizer 1 it is
// the block's sum about 128, over 8; edge pixels repeat past the image.
int BlockDc(const Image& image, int bx, int by) {
  // The sum lies between 64 * -128 and 64 * 127, so the result is from -1024 to 1016. Two
  // neighbours differ by at most 2040, which needs 11 bits and so fits the categories that
  // EncodeGrayJpeg declares.
  int sum = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      sum += image.Row(std::min(by * 8 + y, image.height - 1))[std::min(bx * 8 + x, image.width - 1)] - 128;
  return int(std::lround(sum / 8.0));
}

}  // namespace

Image NoiseImage(int width, int height, int colourPlanes, bool alpha, int depth, uint32_t seed) {
  Image image;
  image.width = width;
  image.height = height;
  image.colourPlanes = colourPlanes;
  image.hasAlpha = alpha;
  image.bitDepth = depth;
  image.samples.resize(image.RowBytes() * height);
  for (size_t i = 0; i < image.samples.size() / image.BytesPerSample(); ++i) {
    // A linear congruential step modulo 2^32. Samples come from the upper bits, because the low
    // bits of such a generator repeat after short periods.
    seed = seed * 1664525u + 1013904223u;
    if (depth == 8) image.samples[i] = uint8_t(seed >> 24);
    else reinterpret_cast<uint16_t*>(image.samples.data())[i] = uint16_t((seed >> 16) % 32769);
  }
  return image;
}

Image PhotoLikeImage(int width, int height, int colourPlanes, int depth, uint32_t seed) {
  // Used for the fields and the buffer; every sample is overwritten below.
  Image image = NoiseImage(width, height, colourPlanes, false, depth, seed);
  const double pi = std::acos(-1.0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      double u = double(x) / width, v = double(y) / height;
      double sky = 0.35 + 0.4 * v + 0.1 * std::sin(2 * pi * (u * 1.5 + v * 0.7));
      double dx = u - 0.6, dy = v - 0.55;
      // A soft-edged disc: nearly 1 at the centre, 0.5 at distance 0.25 and about 0.02 at 0.35. It
      // blends the sky into the hill's colour, which differs by plane.
      double hill = 1.0 / (1.0 + std::exp((std::sqrt(dx * dx + dy * dy) - 0.25) * 40.0));
      for (int p = 0; p < colourPlanes; ++p) {
        seed = seed * 1664525u + 1013904223u;
        // At most 0.01 either way, about two and a half steps at 8 bits.
        double grain = (double(seed >> 24) / 255.0 - 0.5) * 0.02;
        double value = sky * (1.0 - hill) + (0.25 + 0.15 * p + 0.1 * std::cos(9 * u + p)) * hill + grain;
        SetSample(image, (size_t(y) * width + x) * colourPlanes + p, value);
      }
    }
  }
  return image;
}

void MakeOpaque(Image& image) {
  // Without an alpha plane the offset below would land on the next pixel's first sample.
  if (!image.hasAlpha) return;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      uint8_t* s = image.Row(y) + (size_t(x) * image.Planes() + image.colourPlanes) * image.BytesPerSample();
      if (image.bitDepth == 8) *s = 255;
      else *reinterpret_cast<uint16_t*>(s) = 32768;
    }
  }
}

Bytes EncodeJpeg(const Image& image, int quality) {
  Bytes out;
  stbi_write_jpg_to_func(Append, &out, image.width, image.height, image.Planes(), image.samples.data(), quality);
  return out;
}

Bytes EncodeGrayJpeg(const Image& image) {
  Bytes out = {0xFF, 0xD8};
  // Table 0 with 64 quantizers of 1, so the values from BlockDc can be written without dividing.
  Bytes table = {0};
  table.insert(table.end(), 64, 1);
  PutSegment(out, 0xDB, table);
  Bytes frame = {8};
  PutBe16(frame, uint32_t(image.height));
  PutBe16(frame, uint32_t(image.width));
  frame.insert(frame.end(), {1, 1, 0x11, 0});
  PutSegment(out, 0xC0, frame);
  // DC: categories 0 to 11, each a 4-bit code; AC: only the end of block, "0".
  Bytes dc = {0x00, 0, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  // Twelve codes, all of length 4, are numbered in order from 0000 to 1011, so a category's code
  // is the category itself and the scan needs no lookup.
  for (uint8_t c = 0; c < 12; ++c) dc.push_back(c);
  PutSegment(out, 0xC4, dc);
  PutSegment(out, 0xC4, {0x10, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00});
  PutSegment(out, 0xDA, {1, 1, 0x00, 0, 63, 0});
  BitWriter bits{out};
  int previous = 0;
  for (int by = 0; by < (image.height + 7) / 8; ++by) {
    for (int bx = 0; bx < (image.width + 7) / 8; ++bx) {
      // Each block stores its difference from the block before it; the first is taken against 0.
      int dcValue = BlockDc(image, bx, by), diff = dcValue - previous;
      previous = dcValue;
      int category = 0;
      while ((std::abs(diff) >> category) != 0) ++category;
      bits.Put(uint32_t(category), 4);
      // A negative difference is stored as its value plus 2^category - 1, which makes its top bit
      // 0. For 5 the category is 3 and the bits are 101; for -5 they are -5 + 8 - 1 = 2, or 010.
      if (category > 0) bits.Put(uint32_t(diff >= 0 ? diff : diff + (1 << category) - 1), category);
      bits.Put(0, 1);  // end of block
    }
  }
  // The end marker must start on a whole byte. It goes straight to out, because BitWriter would
  // stuff a 0 after its FF.
  bits.Finish();
  out.push_back(0xFF);
  out.push_back(0xD9);
  return out;
}

Bytes EncodeBmp(const Image& image) {
  Bytes out;
  stbi_write_bmp_to_func(Append, &out, image.width, image.height, image.Planes(), image.samples.data());
  return out;
}

Bytes EncodeTga(const Image& image, bool runLengths) {
  Bytes out;
  // A global of stb_image_write that keeps its last value, so it is set on every call.
  stbi_write_tga_with_rle = runLengths ? 1 : 0;
  stbi_write_tga_to_func(Append, &out, image.width, image.height, image.Planes(), image.samples.data());
  return out;
}

Bytes EncodeStbPng(const Image& image) {
  Bytes out;
  stbi_write_png_to_func(Append, &out, image.width, image.height, image.Planes(), image.samples.data(),
                         int(image.RowBytes()));
  return out;
}

Bytes EncodePsd(const Image& image, bool runLengths) {
  Bytes out = {'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0};
  int channels = image.Planes();
  PutBe16(out, uint32_t(channels));
  PutBe32(out, uint32_t(image.height));
  PutBe32(out, uint32_t(image.width));
  PutBe16(out, uint32_t(image.bitDepth));
  PutBe16(out, image.colourPlanes == 3 ? 3 : 1);  // RGB or gray
  // The colour mode data, image resources and layer sections, each empty and so just a zero
  // length.
  for (int section = 0; section < 3; ++section) PutBe32(out, 0);
  PutBe16(out, runLengths ? 1 : 0);
  // The file is planar: all rows of the first channel, then all of the next. With run lengths, a
  // table of every row's packed size precedes the first row, so all rows are built before any is
  // written.
  std::vector<Bytes> rows;
  for (int c = 0; c < channels; ++c)
    for (int y = 0; y < image.height; ++y) rows.push_back(runLengths ? PackBits(PsdRow(image, y, c)) : PsdRow(image, y, c));
  if (runLengths)
    for (const Bytes& row : rows) PutBe16(out, uint32_t(row.size()));
  for (const Bytes& row : rows) out.insert(out.end(), row.begin(), row.end());
  return out;
}

size_t FormerWriterSize(const Image& image) {
  Bytes raw;
  for (int y = 0; y < image.height; ++y) {
    // The filter type at the start of each row: 0, none.
    raw.push_back(0);
    for (size_t i = 0; i < image.RowBytes(); i += image.BytesPerSample()) {
      const uint8_t* s = image.Row(y) + i;
      if (image.bitDepth == 8) {
        raw.push_back(*s);
        continue;
      }
      uint16_t v = PngFromHost16(*reinterpret_cast<const uint16_t*>(s));
      raw.push_back(uint8_t(v >> 8));
      raw.push_back(uint8_t(v));
    }
  }
  int size = 0;
  // Only the size is wanted; the compressed buffer belongs to the caller and is freed at once.
  std::free(stbi_zlib_compress(raw.data(), int(raw.size()), &size, 8));
  return size_t(size) + 8 + 25 + 12 + 12;  // signature, IHDR, IDAT and IEND around the stream
}

Bytes EncodePng(const Image& image) {
  Bytes bytes;
  std::string error;
  EncodePng(image, bytes, error);
  return bytes;
}

bool WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream file(path, std::ios::binary);
  // Binary mode matters on Windows, where text mode would write each 0x0A as two bytes.
  file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(file);
}

Bytes ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  // A file that cannot be opened gives an empty result, the same as an empty file.
  return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
