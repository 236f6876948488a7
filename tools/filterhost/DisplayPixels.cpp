/*
 * Draws a rectangle of an 8-bit gray or RGB pixel map into a Windows device context.
 * HostDisplayPixels checks the request first, then converts it pixel by pixel into a 32-bit buffer
 * and hands that buffer to GDI in one call. The per-pixel helpers check no bounds themselves, so
 * they depend on the rectangle having passed Within.
 */
#include "DisplayPixels.h"

#include <windows.h>

#include <cstdint>
#include <vector>

namespace {

constexpr OSErr paramErr = -50;
// Larger areas than any preview pane are refused rather than allocated.
constexpr int32 maxSide = 8192;

// An empty or inverted inner rectangle fails too, so width and height are at least 1 once this has
// passed.
bool Within(const VRect& inner, const VRect& outer) {
  return inner.top >= outer.top && inner.left >= outer.left && inner.bottom <= outer.bottom &&
         inner.right <= outer.right && inner.top < inner.bottom && inner.left < inner.right;
}

// Coordinates are absolute, so the map's own top left is subtracted before the strides apply: with
// bounds.top 10, row 12 starts 2 * rowBytes past baseAddr.
const uint8_t* Sample(const PSPixelMap& map, int32 row, int32 column, int plane) {
  return static_cast<const uint8_t*>(map.baseAddr) + (row - map.bounds.top) * map.rowBytes +
         (column - map.bounds.left) * map.colBytes + plane * map.planeBytes;
}

uint8_t MaskValue(const PSPixelMap& map, int32 row, int32 column) {
  const PSPixelMask* mask = map.masks;
  return static_cast<const uint8_t*>(mask->maskData)[(row - map.bounds.top) * mask->rowBytes +
                                                       (column - map.bounds.left) * mask->colBytes];
}

// One pixel as 0x00RRGGBB, blended over the checkerboard by the mask.
uint32_t Pixel(const PSPixelMap& map, int32 row, int32 column) {
  // A gray map has one plane to read, so all three channels take plane 0.
  const bool gray = map.imageMode == 1;
  uint32_t channels[3];
  for (int c = 0; c < 3; ++c) channels[c] = *Sample(map, row, column, gray ? 0 : c);
  if (map.masks != nullptr && map.masks->maskData != nullptr) {
    const uint32_t alpha = MaskValue(map, row, column);
    const uint32_t board = ((row / 8 + column / 8) % 2) != 0 ? 0xCC : 0xFF;
    // Channel 100, alpha 128 and board 255 give (12800 + 32385) / 255 = 177. Alpha 255 keeps the
    // image, alpha 0 leaves only the board.
    for (uint32_t& channel : channels) channel = (channel * alpha + board * (255 - alpha)) / 255;
  }
  return channels[0] << 16 | channels[1] << 8 | channels[2];
}

}  // namespace

OSErr PSAPI HostDisplayPixels(const PSPixelMap* source, const VRect* srcRect, int32 dstRow,
                              int32 dstCol, void* platformContext) {
  if (source == nullptr || srcRect == nullptr || platformContext == nullptr ||
      source->version < 1 || source->baseAddr == nullptr || source->planeBytes != 1)
    return paramErr;
  if (source->imageMode != 1 && source->imageMode != 3) return filterBadMode;
  const VRect& area = *srcRect;
  if (!Within(area, source->bounds) || area.bottom - area.top > maxSide ||
      area.right - area.left > maxSide)
    return paramErr;
  const int32 width = area.right - area.left;
  const int32 height = area.bottom - area.top;
  std::vector<uint32_t> bits(size_t(width) * height);
  for (int32 y = 0; y < height; ++y)
    for (int32 x = 0; x < width; ++x)
      bits[size_t(y) * width + x] = Pixel(*source, area.top + y, area.left + x);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  // With 32 bits and BI_RGB, GDI takes blue from the lowest byte, which is the layout Pixel
  // returns.
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  const int lines = SetDIBitsToDevice(static_cast<HDC>(platformContext), dstCol, dstRow, width,
                                      height, 0, 0, 0, height, bits.data(), &info, DIB_RGB_COLORS);
  if (lines != height) return paramErr;
  return noErr;
}
