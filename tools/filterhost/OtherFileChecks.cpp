// The completeness checks for JPEG, BMP and TGA: what stb_image would
// otherwise fill in with zeros when a file is cut short.
#include <cstring>
#include <string>

#include "FileChecks.h"

namespace {

std::uint32_t Le16(const std::uint8_t* p) { return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8; }
std::uint32_t Le32(const std::uint8_t* p) { return Le16(p) | Le16(p + 2) << 16; }
std::uint32_t Be16(const std::uint8_t* p) { return std::uint32_t(p[0]) << 8 | p[1]; }

bool Fail(std::string& problem, const char* what) {
  problem = what;
  return false;
}

const char* const kCutInHeader = "it ends inside its header (the file is cut short)";
const char* const kCutInPixels = "it ends before its last pixel (the file is cut short)";

bool IsFrameHeader(std::uint8_t marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Each 8 x 8 block of a component costs at least a bit of the file, so a
// file cannot hold more than 512 pixels per byte: a header that claims more
// would have stb_image allocate the whole image before it meets the end.
bool FrameFits(const std::uint8_t* segment, std::size_t size, std::string& problem) {
  std::uint64_t height = Be16(segment + 3), width = Be16(segment + 5);
  if (width == 0 || height == 0) return true;  // stb_image names these
  if (width > kMaxImageSide || height > kMaxImageSide)
    return Fail(problem, "it is larger than a host can hand to a filter (at most 32767 x 32767)");
  if (width * height > std::uint64_t(size) * 512)
    return Fail(problem, "its header claims more pixels than the file can hold (the file is damaged or cut short)");
  return true;
}

// Each table of a DHT segment: a class and id byte, 16 code counts and the
// values they count. stb_image writes past its table when the counts sum
// to more than the 256 values a table can hold. Marks each table defined:
// bit 4 * class + id.
bool HuffmanTablesFit(const std::uint8_t* segment, std::size_t length, unsigned& defined) {
  for (std::size_t at = 2; at < length;) {
    if (length - at < 17 || (segment[at] >> 4) > 1 || (segment[at] & 15) > 3) return false;
    std::size_t values = 0;
    for (int i = 1; i <= 16; ++i) values += segment[at + i];
    if (values > 256 || length - at - 17 < values) return false;
    defined |= 1u << (4 * (segment[at] >> 4) + (segment[at] & 15));
    at += 17 + values;
  }
  return true;
}

// A scan's header names, for each component, the Huffman tables it decodes
// with; stb_image decodes with a table that was never defined as if it
// were, and reads far outside it. A sequential frame's scans use both
// tables whatever their spectral range says.
bool ScanTablesDefined(const std::uint8_t* segment, unsigned defined, bool progressive) {
  std::size_t components = segment[2];
  std::uint8_t start = segment[3 + 2 * components], end = segment[4 + 2 * components];
  bool refining = (segment[5 + 2 * components] >> 4) != 0;
  for (std::size_t c = 0; c < components; ++c) {
    std::uint8_t tables = segment[4 + 2 * c];
    bool needsDc = !progressive || (start == 0 && !refining), needsAc = !progressive || end > 0;
    if ((tables >> 4) > 3 || (tables & 15) > 3) return false;
    if (needsDc && !(defined >> (tables >> 4) & 1)) return false;
    if (needsAc && !(defined >> (4 + (tables & 15)) & 1)) return false;
  }
  return true;
}

// At data + at, past the marker's two bytes: the segment's length word.
bool SkipSegment(const std::uint8_t* data, std::size_t size, std::size_t& at) {
  if (size - at < 2) return false;
  std::size_t length = Be16(data + at);
  if (length < 2 || size - at < length) return false;
  at += length;
  return true;
}

// Past a scan's header: the compressed data runs to the next marker, an FF
// followed by neither a stuffed 00 nor a restart marker.
std::size_t SkipScanData(const std::uint8_t* data, std::size_t size, std::size_t at) {
  for (; at + 1 < size; ++at) {
    if (data[at] != 0xFF) continue;
    std::uint8_t next = data[at + 1];
    if (next != 0x00 && !(next >= 0xD0 && next <= 0xD7) && next != 0xFF) return at;
  }
  return size;
}

// One segment at data + at (past its marker): false with the problem.
// defined: the Huffman tables so far; progressive: the frame's kind.
bool CheckSegment(const std::uint8_t* data, std::size_t size, std::uint8_t marker, std::size_t& at,
                  unsigned& defined, bool& progressive, std::string& problem) {
  std::size_t segment = at;
  if (!SkipSegment(data, size, at)) return Fail(problem, kCutInHeader);
  if (IsFrameHeader(marker) && (at - segment < 7 || !FrameFits(data + segment, size, problem)))
    return problem.empty() ? Fail(problem, "its frame header is too short") : false;
  if (marker == 0xC4 && !HuffmanTablesFit(data + segment, at - segment, defined))
    return Fail(problem, "its Huffman table is damaged");
  if (marker == 0xDA && (at - segment < 3 || at - segment != 6 + 2 * std::size_t(data[segment + 2])))
    return Fail(problem, "its scan header is damaged");
  if (IsFrameHeader(marker)) progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
  if (marker == 0xDA && !ScanTablesDefined(data + segment, defined, progressive))
    return Fail(problem, "a scan uses a Huffman table that the file does not define");
  return true;
}

}  // namespace

// Every marker to the end of the image, scans and the tables between them
// included: stb_image reads tables that follow a scan too.
bool CheckJpegFile(const std::uint8_t* data, std::size_t size, std::string& problem) {
  const char* const noEnd = "it has no end-of-image marker (the file is cut short)";
  bool scanned = false;
  unsigned defined = 0;
  bool progressive = false;
  for (std::size_t at = 2;;) {
    if (at >= size) return Fail(problem, scanned ? noEnd : kCutInHeader);
    if (data[at] != 0xFF) return Fail(problem, "its header is damaged (a segment does not start with a marker)");
    while (at < size && data[at] == 0xFF) ++at;  // fill bytes before a marker
    if (at >= size) return Fail(problem, scanned ? noEnd : kCutInHeader);
    std::uint8_t marker = data[at++];
    if (marker == 0xD9) return scanned ? true : Fail(problem, "it ends before its first scan");
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // markers without a segment
    if (!CheckSegment(data, size, marker, at, defined, progressive, problem)) return false;
    if (marker == 0xDA) {
      scanned = true;
      at = SkipScanData(data, size, at);
    }
  }
}

namespace {

// The header sizes that writers use: OS/2's 12-byte core header, Windows'
// 40-byte one, the 52- and 56-byte ones with the masks inside (GIMP, Adobe),
// and the V4 and V5 headers.
bool KnownBmpHeader(std::uint32_t size) {
  return size == 12 || size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

// Bitfields: the red, green and blue masks (and the alpha mask, 0 for
// none) must each be one run of bits, within the pixel and apart.
bool BmpMasksSound(const std::uint32_t masks[4], std::uint32_t bitsPerPixel) {
  std::uint32_t seen = 0;
  std::uint64_t pixel = (std::uint64_t(1) << bitsPerPixel) - 1;
  for (int i = 0; i < 4; ++i) {
    std::uint32_t m = masks[i];
    if (m == 0) {
      if (i < 3) return false;
      continue;
    }
    std::uint32_t low = m & (~m + 1);  // the lowest bit
    if (((m + low) & m) != 0 || (m & seen) != 0 || (m & ~pixel) != 0) return false;
    seen |= m;
  }
  return true;
}

}  // namespace

bool CheckBmpFile(const std::uint8_t* data, std::size_t size, std::string& problem) {
  if (size < 26) return Fail(problem, kCutInHeader);
  std::uint32_t offset = Le32(data + 10), infoSize = Le32(data + 14);
  if (!KnownBmpHeader(infoSize)) {
    problem = "its header size " + std::to_string(infoSize) + " is none of BMP's (12, 40, 52, 56, 108 or 124)";
    return false;
  }
  if (size < 14 + std::size_t(infoSize)) return Fail(problem, kCutInHeader);
  std::int64_t width, height;
  std::uint32_t planes, bitsPerPixel, compression = 0;
  if (infoSize == 12) {
    width = Le16(data + 18);
    height = Le16(data + 20);
    planes = Le16(data + 22);
    bitsPerPixel = Le16(data + 24);
  } else {
    width = std::int32_t(Le32(data + 18));
    height = std::int32_t(Le32(data + 22));
    planes = Le16(data + 26);
    bitsPerPixel = Le16(data + 28);
    compression = Le32(data + 30);
  }
  if (width <= 0 || height == 0) return Fail(problem, "its header gives an empty or negative size");
  if (height < 0) height = -height;
  if (width > kMaxImageSide || height > kMaxImageSide)
    return Fail(problem, "it is larger than a host can hand to a filter (at most 32767 x 32767)");
  if (planes != 1) return Fail(problem, "its header gives a plane count other than 1 (the header is damaged)");
  if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 16 && bitsPerPixel != 24 &&
      bitsPerPixel != 32)
    return Fail(problem, "its header gives a pixel size other than 1, 4, 8, 16, 24 or 32 bits");
  // stb_image reads its compression word as signed and takes a negative one
  // for none: every other value is refused here.
  if (compression == 1 || compression == 2)
    return Fail(problem, "its pixels are compressed by run lengths (RLE), which filterhost does not read");
  if (compression == 4 || compression == 5)
    return Fail(problem, "its pixels are an embedded JPEG or PNG (an unsupported compression)");
  if (compression != 0 && compression != 3) return Fail(problem, "its header names an unknown compression");
  if (compression == 3) {
    if (bitsPerPixel != 16 && bitsPerPixel != 32)
      return Fail(problem, "it gives colour masks (bitfields) for a pixel size other than 16 or 32 bits");
    // Forty bytes into the header: where a 40-byte header is followed by the
    // three masks and where the longer ones hold them, the alpha mask from
    // 56 bytes on.
    constexpr std::size_t at = 54;
    if (size < at + 12) return Fail(problem, kCutInHeader);
    std::uint32_t masks[4] = {Le32(data + at), Le32(data + at + 4), Le32(data + at + 8),
                              infoSize >= 56 ? Le32(data + at + 12) : 0};
    if (!BmpMasksSound(masks, bitsPerPixel))
      return Fail(problem, "its colour masks (bitfields) are damaged: empty, overlapping or split");
  }
  std::uint64_t masksAfterHeader = infoSize == 40 && compression == 3 ? 12 : 0;
  if (offset < 14 + infoSize + masksAfterHeader) return Fail(problem, "its pixels would start inside its header");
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
