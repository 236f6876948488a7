// The completeness checks for JPEG, BMP, TGA and PSD: what stb_image would
// otherwise fill in with zeros when a file is cut short.
#include <cstring>

#include "FileChecks.h"

namespace {

std::uint32_t Le16(const std::uint8_t* p) { return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8; }
std::uint32_t Le32(const std::uint8_t* p) { return Le16(p) | Le16(p + 2) << 16; }
std::uint32_t Be16(const std::uint8_t* p) { return std::uint32_t(p[0]) << 8 | p[1]; }
std::uint32_t Be32(const std::uint8_t* p) { return Be16(p) << 16 | Be16(p + 2); }

bool Fail(std::string& problem, const char* what) {
  problem = what;
  return false;
}

const char* const kCutInHeader = "it ends inside its header (the file is cut short)";
const char* const kCutInPixels = "it ends before its last pixel (the file is cut short)";

// At data + at, past the marker's two bytes: the segment's length word.
bool SkipSegment(const std::uint8_t* data, std::size_t size, std::size_t& at) {
  if (size - at < 2) return false;
  std::size_t length = Be16(data + at);
  if (length < 2 || size - at < length) return false;
  at += length;
  return true;
}

}  // namespace

bool CheckJpegFile(const std::uint8_t* data, std::size_t size, std::string& problem) {
  std::size_t at = 2;
  for (;;) {
    if (at >= size) return Fail(problem, kCutInHeader);
    if (data[at] != 0xFF) return Fail(problem, "its header is damaged (a segment does not start with a marker)");
    while (at < size && data[at] == 0xFF) ++at;  // fill bytes before a marker
    if (at >= size) return Fail(problem, kCutInHeader);
    std::uint8_t marker = data[at++];
    if (marker == 0xD9) return Fail(problem, "it ends before its first scan");
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // markers without a segment
    if (!SkipSegment(data, size, at)) return Fail(problem, kCutInHeader);
    if (marker == 0xDA) break;
  }
  // Within the compressed data FF is followed by 00 or a restart marker; the
  // end-of-image marker is the one FF D9.
  for (std::size_t i = at; i + 1 < size; ++i)
    if (data[i] == 0xFF && data[i + 1] == 0xD9) return true;
  return Fail(problem, "it has no end-of-image marker (the file is cut short)");
}

bool CheckBmpFile(const std::uint8_t* data, std::size_t size, std::string& problem) {
  if (size < 26) return Fail(problem, kCutInHeader);
  std::uint32_t offset = Le32(data + 10), infoSize = Le32(data + 14);
  std::int64_t width, height;
  std::uint32_t bitsPerPixel, compression = 0;
  if (infoSize == 12) {
    width = Le16(data + 18);
    height = Le16(data + 20);
    bitsPerPixel = Le16(data + 24);
  } else {
    if (size < 34 || size < 14 + std::size_t(infoSize)) return Fail(problem, kCutInHeader);
    width = std::int32_t(Le32(data + 18));
    height = std::int32_t(Le32(data + 22));
    bitsPerPixel = Le16(data + 28);
    compression = Le32(data + 30);
  }
  if (width <= 0 || height == 0) return Fail(problem, "its header gives an empty or negative size");
  if (height < 0) height = -height;
  if (width > kMaxImageSide || height > kMaxImageSide)
    return Fail(problem, "it is larger than a host can hand to a filter (at most 32767 x 32767)");
  // Other compressions (run lengths, embedded JPEG or PNG) stb_image refuses itself.
  if (compression != 0 && compression != 3) return true;
  std::uint64_t stride = (std::uint64_t(width) * bitsPerPixel + 31) / 32 * 4;
  if (std::uint64_t(offset) + stride * std::uint64_t(height) > size) return Fail(problem, kCutInPixels);
  return true;
}

bool CheckTgaFile(const std::uint8_t* data, std::size_t size, std::string& problem) {
  if (size < 18) return Fail(problem, kCutInHeader);
  std::uint32_t width = Le16(data + 12), height = Le16(data + 14);
  if (width == 0 || height == 0) return Fail(problem, "its header gives a size of 0");
  std::uint64_t at = 18 + std::uint64_t(data[0]);
  if (data[1] != 0) at += std::uint64_t(Le16(data + 5)) * ((data[7] + 7u) / 8u);
  if (at > size) return Fail(problem, kCutInHeader);
  std::uint64_t pixelBytes = (data[16] + 7u) / 8u, pixels = std::uint64_t(width) * height;
  if (data[2] < 8) {
    if (at + pixels * pixelBytes > size) return Fail(problem, kCutInPixels);
    return true;
  }
  // Run-length packets: a count byte, then one pixel (a run) or count pixels.
  for (std::uint64_t done = 0; done < pixels;) {
    if (at >= size) return Fail(problem, kCutInPixels);
    std::uint8_t packet = data[at++];
    std::uint64_t count = (packet & 0x7F) + 1u;
    at += (packet & 0x80) ? pixelBytes : count * pixelBytes;
    done += count;
  }
  if (at > size) return Fail(problem, kCutInPixels);
  return true;
}

bool CheckPsdFile(const std::uint8_t* data, std::size_t size, std::string& problem) {
  if (size < 26) return Fail(problem, kCutInHeader);
  std::uint64_t channels = Be16(data + 12), height = Be32(data + 14), width = Be32(data + 18);
  std::uint32_t depth = Be16(data + 22);
  if (width == 0 || height == 0) return Fail(problem, "its header gives a size of 0");
  if (width > kMaxImageSide || height > kMaxImageSide)
    return Fail(problem, "it is larger than a host can hand to a filter (at most 32767 x 32767)");
  // stb_image fills missing channels with zeros: an RGB file of fewer than
  // three would come out black.
  const std::uint32_t kRgbMode = 3;
  if (channels == 0 || channels > 56 || (Be16(data + 24) == kRgbMode && channels < 3)) {
    problem = "its header gives " + std::to_string(channels) + " channels";
    return false;
  }
  // The colour mode data, the image resources, the layers and masks.
  std::uint64_t at = 26;
  for (int section = 0; section < 3; ++section) {
    if (at + 4 > size) return Fail(problem, kCutInHeader);
    at += 4 + std::uint64_t(Be32(data + at));
  }
  if (at + 2 > size) return Fail(problem, kCutInHeader);
  std::uint32_t compression = Be16(data + at);
  at += 2;
  std::uint64_t rowBytes = (width * depth + 7) / 8, rows = channels * height;
  if (compression == 0) {
    if (at + rows * rowBytes > size) return Fail(problem, kCutInPixels);
    return true;
  }
  if (compression != 1) return true;  // stb_image names the compression it does not know
  if (depth == 16) {
    problem = "it holds 16-bit samples compressed by run lengths, which filterhost does not read "
              "(save it without compression)";
    return false;
  }
  // Each row's byte count comes first, then the rows.
  if (at + rows * 2 > size) return Fail(problem, kCutInHeader);
  std::uint64_t total = 0;
  for (std::uint64_t row = 0; row < rows; ++row) total += Be16(data + at + 2 * row);
  if (at + rows * 2 + total > size) return Fail(problem, kCutInPixels);
  return true;
}
