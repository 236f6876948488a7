/*
 * Walks a JPEG's segments up to the first one that carries Exif data, then searches the first
 * directory of the TIFF structure inside it for tag 0x0112. Missing or malformed data gives 1, so
 * callers need no error path.
 */
#include "JpegOrientation.h"

#include <cstring>

namespace {

// Checks no bounds: callers first make sure that the 2 or 4 bytes lie inside size. The bytes 01 12
// read as 0x0112 when big is set, else as 0x1201.
struct Reader {
  const std::uint8_t* data;
  std::size_t size;
  bool big;
  std::uint32_t U16(std::size_t at) const {
    return big ? std::uint32_t(data[at]) << 8 | data[at + 1] : std::uint32_t(data[at + 1]) << 8 | data[at];
  }
  std::uint32_t U32(std::size_t at) const {
    return big ? U16(at) << 16 | U16(at + 2) : U16(at + 2) << 16 | U16(at);
  }
};

// The orientation in a TIFF structure (Exif's payload), or 1.
int TiffOrientation(const std::uint8_t* tiff, std::size_t size) {
  if (size < 8 || !(std::memcmp(tiff, "II*\0", 4) == 0 || std::memcmp(tiff, "MM\0*", 4) == 0)) return 1;
  Reader r{tiff, size, tiff[0] == 'M'};
  std::size_t ifd = r.U32(4);
  // The offset comes from the file; subtracting after the first test cannot wrap, as adding to it
  // could.
  if (ifd > size || size - ifd < 2) return 1;
  std::size_t entries = r.U16(ifd);
  for (std::size_t i = 0; i < entries; ++i) {
    std::size_t at = ifd + 2 + 12 * i;
    if (at > size || size - at < 12) return 1;
    if (r.U16(at) == 0x0112 && r.U16(at + 2) == 3) {
      // A 16-bit value fills the first two bytes of the four-byte value field in either byte
      // order.
      int value = int(r.U16(at + 8));
      return value >= 1 && value <= 8 ? value : 1;
    }
  }
  return 1;
}

}  // namespace

int JpegExifOrientation(const std::uint8_t* data, std::size_t size) {
  if (size < 4 || data[0] != 0xFF || data[1] != 0xD8) return 1;
  for (std::size_t at = 2; at + 4 <= size && data[at] == 0xFF;) {
    std::uint8_t marker = data[at + 1];
    if (marker == 0xDA || marker == 0xD9) break;  // the pixels: no Exif after them
    std::size_t length = std::size_t(data[at + 2]) << 8 | data[at + 3];
    // The length counts its own two bytes but not the marker: with at = 20 and length 100, the
    // payload is 98 bytes from 24 and the next marker is at 122.
    if (length < 2 || size - at - 2 < length) break;
    const std::uint8_t* segment = data + at + 4;
    std::size_t segmentSize = length - 2;
    if (marker == 0xE1 && segmentSize >= 6 && std::memcmp(segment, "Exif\0\0", 6) == 0)
      return TiffOrientation(segment + 6, segmentSize - 6);
    at += 2 + length;
  }
  return 1;
}

const char* OrientationWords(int orientation) {
  switch (orientation) {
    case 2: return "mirrored left to right";
    case 3: return "turned 180 degrees";
    case 4: return "mirrored top to bottom";
    case 5: return "mirrored along its main diagonal";
    case 6: return "turned 90 degrees clockwise";
    case 7: return "mirrored along its other diagonal";
    case 8: return "turned 90 degrees anticlockwise";
    default: return "shown as stored";
  }
}
