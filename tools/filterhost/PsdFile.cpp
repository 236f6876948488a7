/*
 * Reads the merged image of a PSD file, RGB or gray at 8 or 16 bits, into an interleaved Image.
 * ReadLayout checks the header and finds where the image data starts, and RowsPresent then proves
 * that all rows lie inside the file; CheckPsdFile stops there. DecodePsd runs the same two checks
 * first, because its own loop moves through the rows without testing the file's end again. It then
 * unpacks one plane at a time and hands them to Interleave, which removes the white matte and
 * converts the samples.
 */
#include "PsdFile.h"

#include <algorithm>
#include <new>
#include <vector>

#include "FileChecks.h"

namespace {

// Widened to 32 bits so that Be32 can shift the upper half without loss: bytes 00 00 01 2C give
// 300.
std::uint32_t Be16(const std::uint8_t* p) { return std::uint32_t(p[0]) << 8 | p[1]; }
std::uint32_t Be32(const std::uint8_t* p) { return Be16(p) << 16 | Be16(p + 2); }

constexpr std::uint32_t kGrayMode = 1, kRgbMode = 3;

struct Layout {
  std::uint32_t channels, height, width, depth, mode, compression;
  std::uint64_t data;  // the merged image's first byte (its row lengths when compressed)
  // Bytes of one unpacked row of a single channel, not of a whole pixel row.
  std::uint64_t rowBytes;
};

// Returns false so that a check can set its message and leave in one statement.
bool Fail(std::string& problem, const std::string& what) {
  problem = what;
  return false;
}

const char* const kCutInHeader = "it ends inside its header (the file is cut short)";

bool ReadLayout(const std::uint8_t* data, std::size_t size, Layout& l, std::string& problem) {
  // The fixed header is 26 bytes, and the next line reads up to its end, so this test has to come
  // first.
  if (size < 26) return Fail(problem, kCutInHeader);
  l = {Be16(data + 12), Be32(data + 14), Be32(data + 18), Be16(data + 22), Be16(data + 24), 0, 26, 0};
  if (Be16(data + 4) != 1) return Fail(problem, "its version is " + std::to_string(Be16(data + 4)) + ", not 1");
  if (l.width == 0 || l.height == 0) return Fail(problem, "its header gives a size of 0");
  // With sides and channels bounded, the 64-bit products of rows and bytes computed later cannot
  // overflow.
  if (l.width > kMaxImageSide || l.height > kMaxImageSide)
    return Fail(problem, "it is larger than a host can hand to a filter (at most 32767 x 32767)");
  if (l.mode != kRgbMode && l.mode != kGrayMode)
    return Fail(problem, "its colour mode " + std::to_string(l.mode) + " is not RGB or gray, which filterhost reads");
  std::uint32_t colours = l.mode == kRgbMode ? 3 : 1;
  if (l.channels < colours || l.channels > 56)
    return Fail(problem, "its header gives " + std::to_string(l.channels) + " channels");
  if (l.depth != 8 && l.depth != 16)
    return Fail(problem, "its bit depth is " + std::to_string(l.depth) + ", not 8 or 16");
  // The colour mode data, the image resources, the layers and masks.
  for (int section = 0; section < 3; ++section) {
    // Each section is a 4-byte length followed by that many bytes. A length pointing past the end
    // is caught by the next check, here or after the loop. Three empty sections move the offset
    // from 26 to 38.
    if (l.data + 4 > size) return Fail(problem, kCutInHeader);
    l.data += 4 + std::uint64_t(Be32(data + l.data));
  }
  if (l.data + 2 > size) return Fail(problem, kCutInHeader);
  l.compression = Be16(data + l.data);
  l.data += 2;
  if (l.compression > 1) return Fail(problem, "its image data is compressed in a way filterhost does not read");
  l.rowBytes = std::uint64_t(l.width) * (l.depth / 8);
  return true;
}

// Rows of every channel, each ending where its length says.
bool RowsPresent(const std::uint8_t* data, std::size_t size, const Layout& l, std::string& problem) {
  std::uint64_t rows = std::uint64_t(l.channels) * l.height;
  if (l.compression == 0) {
    if (l.data + rows * l.rowBytes > size) return Fail(problem, "it ends before its last pixel (the file is cut short)");
    return true;
  }
  // The table holds two bytes for each row of every channel, and must be known to be present
  // before the loop adds it up. For 3 channels of 2 rows it is 12 bytes.
  if (l.data + rows * 2 > size) return Fail(problem, kCutInHeader);
  std::uint64_t total = 0;
  for (std::uint64_t row = 0; row < rows; ++row) total += Be16(data + l.data + 2 * row);
  if (l.data + rows * 2 + total > size) return Fail(problem, "it ends before its last pixel (the file is cut short)");
  return true;
}

// One PackBits row of `length` bytes into exactly out.size() bytes.
bool UnpackRow(const std::uint8_t* in, std::size_t length, std::vector<std::uint8_t>& out) {
  std::size_t at = 0, made = 0;
  while (made < out.size()) {
    if (at >= length) return false;
    // The signed byte picks the kind of run: 2 copies the next 3 bytes, -2 repeats the next byte 3
    // times, and -128 does nothing.
    int header = std::int8_t(in[at++]);
    if (header == -128) continue;
    std::size_t count = header >= 0 ? std::size_t(header) + 1 : std::size_t(1 - header);
    std::size_t needs = header >= 0 ? count : 1;
    // Tested before anything is written, so a damaged run can neither overfill the row nor read
    // past its packed length. Packed bytes left over once the row is full are ignored.
    if (made + count > out.size() || at + needs > length) return false;
    if (header >= 0) std::copy(in + at, in + at + count, out.begin() + long(made));
    else std::fill_n(out.begin() + long(made), count, in[at]);
    at += needs;
    made += count;
  }
  return true;
}

// Photoshop composites a transparent merged image on white.
std::uint32_t Unmatte(std::uint32_t colour, std::uint32_t alpha, std::uint32_t top) {
  // Nothing can be recovered at alpha 0, which would also divide by zero, and an opaque pixel
  // holds no white.
  if (alpha == 0 || alpha == top) return colour;
  // Takes off the white share, top - alpha, then scales back up, rounding to nearest. With top
  // 255, alpha 128 and colour 191: 191 - 127 = 64, times 255 is 16320, plus 64 and divided by 128
  // gives 128. Signed, as a colour darker than its white share goes below 0 and is clamped.
  std::int64_t value = (std::int64_t(colour) - std::int64_t(top - alpha)) * top;
  value = (value + (value >= 0 ? alpha / 2 : -std::int64_t(alpha / 2))) / std::int64_t(alpha);
  return std::uint32_t(std::clamp<std::int64_t>(value, 0, top));
}

// The index counts samples, not bytes, at either depth.
void Store(Image& image, std::size_t index, std::uint32_t value) {
  if (image.bitDepth == 8) image.samples[index] = std::uint8_t(value);
  else reinterpret_cast<std::uint16_t*>(image.samples.data())[index] = std::uint16_t(value);
}

// Samples in the file's range, big-endian rows of each plane; the colour
// planes un-matted, then 16-bit samples moved to the host's range.
bool Interleave(const std::vector<std::vector<std::uint8_t>>& planes, const Layout& l, Image& image) {
  int count = image.Planes();
  std::uint32_t top = l.depth == 8 ? 255 : 65535;
  std::size_t pixels = std::size_t(l.width) * l.height;
  auto sample = [&](int p, std::size_t i) {
    return l.depth == 8 ? planes[p][i] : std::uint32_t(planes[p][2 * i]) << 8 | planes[p][2 * i + 1];
  };
  std::vector<std::uint16_t> file(l.depth == 16 ? pixels * count : 0);
  for (std::size_t i = 0; i < pixels; ++i) {
    // Alpha is the last plane. It is fetched before the pixel's colours because each of them needs
    // it.
    std::uint32_t alpha = image.hasAlpha ? sample(count - 1, i) : top;
    for (int p = 0; p < count; ++p) {
      std::uint32_t v = p < image.colourPlanes ? Unmatte(sample(p, i), alpha, top) : alpha;
      Store(image, i * count + p, l.depth == 8 ? v : HostFromPng16(std::uint16_t(v)));
      // Keeps the un-matted value in the file's range next to the converted one, so that the PNG
      // writer can put it out exactly wherever the host's sample has not changed.
      if (l.depth == 16) file[i * count + p] = std::uint16_t(v);
    }
  }
  if (l.depth == 16) image.fileSamples = std::make_shared<const std::vector<std::uint16_t>>(std::move(file));
  return true;
}

}  // namespace

// Run-length data is not unpacked here, so damage inside a row shows only in DecodePsd.
bool CheckPsdFile(const std::uint8_t* data, std::size_t size, std::string& problem) {
  Layout layout{};
  return ReadLayout(data, size, layout, problem) && RowsPresent(data, size, layout, problem);
}

bool DecodePsd(const std::uint8_t* data, std::size_t size, Image& image, std::string& problem) {
  Layout l{};
  if (!ReadLayout(data, size, l, problem) || !RowsPresent(data, size, l, problem)) return false;
  image.width = int(l.width);
  image.height = int(l.height);
  image.colourPlanes = l.mode == kRgbMode ? 3 : 1;
  // The first channel past the colours taken as transparency, as stb_image
  // and most readers take it; any further ones are saved selections.
  image.hasAlpha = l.channels > std::uint32_t(image.colourPlanes);
  image.bitDepth = int(l.depth);
  std::uint64_t rows = std::uint64_t(l.channels) * l.height;
  const std::uint8_t* counts = data + l.data;
  // The length table covers all channels, even those not decoded, so the first row starts after
  // rows * 2 bytes.
  const std::uint8_t* next = data + l.data + (l.compression ? rows * 2 : 0);
  try {
    std::vector<std::vector<std::uint8_t>> planes(std::size_t(image.Planes()));
    std::vector<std::uint8_t> row(l.rowBytes);
    for (int p = 0; p < image.Planes(); ++p) {
      planes[p].reserve(l.rowBytes * l.height);
      for (std::uint32_t y = 0; y < l.height; ++y) {
        // Table entries run plane by plane: with a height of 2, row 1 of plane 1 is entry 3.
        std::size_t length = l.compression ? Be16(counts + 2 * (std::uint64_t(p) * l.height + y)) : l.rowBytes;
        if (l.compression == 0) std::copy(next, next + length, row.begin());
        else if (!UnpackRow(next, length, row)) return Fail(problem, "its run-length data is damaged");
        // Moves by the packed length, whatever UnpackRow used of it, so the next row starts where
        // the table puts it.
        next += length;
        planes[p].insert(planes[p].end(), row.begin(), row.end());
      }
    }
    // RowBytes depends on the size, planes and depth set above, and Store writes into samples
    // without growing it.
    image.samples.resize(image.RowBytes() * l.height);
    return Interleave(planes, l, image);
  } catch (const std::bad_alloc&) {
    return Fail(problem, "there is not enough memory for it");
  }
}
