// filterhost's displayPixels, drawing into a memory device context.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "DisplayPixels.h"

namespace {

// Larger than the images drawn, so that pixels outside the destination can be checked.
constexpr int canvasWidth = 8;
constexpr int canvasHeight = 4;

class DisplayPixelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = canvasWidth;
    // A negative height stores the top row first, which lets At count rows from the top. At 32
    // bits a pixel the rows need no padding.
    info.bmiHeader.biHeight = -canvasHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    canvas = static_cast<uint32_t*>(bits);
    context = CreateCompatibleDC(nullptr);
    // The old bitmap is kept because a bitmap cannot be deleted while a device context still has
    // it selected.
    previous = SelectObject(context, bitmap);
  }

  void TearDown() override {
    // Undoes SetUp in reverse: the bitmap leaves the context first, and only then can both be
    // deleted.
    SelectObject(context, previous);
    DeleteDC(context);
    DeleteObject(bitmap);
  }

  uint32_t At(int row, int column) const {
    // GDI may hold drawing back in a batch, and canvas reads the memory directly, so the batch is
    // flushed first. The mask drops the unused top byte and leaves 0xRRGGBB.
    GdiFlush();
    return canvas[row * canvasWidth + column] & 0xFFFFFF;
  }

  // Describes interleaved pixels: planes lie one byte apart and pixels columnBytes apart, so 4
  // bytes with three planes leave room for a mask byte. The map keeps only the pointer, so base
  // must outlive it.
  static PSPixelMap Map(int32 mode, int32 width, int32 height, int32 columnBytes, void* base) {
    PSPixelMap map{};
    map.version = 1;
    map.bounds = VRect{0, 0, height, width};
    map.imageMode = mode;
    map.rowBytes = columnBytes * width;
    map.colBytes = columnBytes;
    map.planeBytes = 1;
    map.baseAddr = base;
    return map;
  }

  HBITMAP bitmap = nullptr;
  HDC context = nullptr;
  HGDIOBJ previous = nullptr;
  uint32_t* canvas = nullptr;
};

TEST_F(DisplayPixelsTest, DrawsGrayAndRgbAtTheDestination) {
  unsigned char gray[] = {10, 20, 30, 40};
  PSPixelMap map = Map(1, 2, 2, 1, gray);
  // The destination is given as row, then column: the first sample, 10 or 0x0A, lands at row 1,
  // column 3.
  ASSERT_EQ(::HostDisplayPixels(&map, &map.bounds, 1, 3, context), 0);
  EXPECT_EQ(At(1, 3), 0x0A0A0Au);
  EXPECT_EQ(At(1, 4), 0x141414u);
  EXPECT_EQ(At(2, 3), 0x1E1E1Eu);
  EXPECT_EQ(At(2, 4), 0x282828u);
  EXPECT_EQ(At(0, 0), 0u);

  unsigned char rgb[] = {1, 2, 3, 4, 5, 6};
  map = Map(3, 2, 1, 3, rgb);
  ASSERT_EQ(::HostDisplayPixels(&map, &map.bounds, 0, 0, context), 0);
  EXPECT_EQ(At(0, 0), 0x010203u);
  EXPECT_EQ(At(0, 1), 0x040506u);
}

TEST_F(DisplayPixelsTest, BlendsMaskedPixelsOverACheckerboard) {
  // RGB with a transparency byte per pixel as the mask: opaque, clear, half.
  unsigned char pixels[] = {200, 100, 50, 255, 200, 100, 50, 0, 200, 100, 50, 128};
  PSPixelMap map = Map(3, 3, 1, 4, pixels);
  // The mask starts at the first pixel's fourth byte and steps as the pixels do: 4 bytes to the
  // next column, 12 to the next row.
  PSPixelMask mask{nullptr, pixels + 3, 12, 4, 0};
  map.masks = &mask;
  ASSERT_EQ(::HostDisplayPixels(&map, &map.bounds, 0, 0, context), 0);
  EXPECT_EQ(At(0, 0), 0xC86432u);
  // A clear pixel shows just the board, whose square here is white; the half pixel below blends
  // with the same 255.
  EXPECT_EQ(At(0, 1), 0xFFFFFFu);
  // (200 * 128 + 255 * 127) / 255 = 227, (100 * 128 + 32385) / 255 = 177,
  // (50 * 128 + 32385) / 255 = 152.
  EXPECT_EQ(At(0, 2), 0xE3B198u);
}

TEST_F(DisplayPixelsTest, RefusesWhatItCannotDraw) {
  unsigned char pixels[12] = {};
  PSPixelMap map = Map(3, 2, 2, 3, pixels);
  // Three rows asked of a map that has two.
  VRect outside{0, 0, 3, 2};
  EXPECT_NE(::HostDisplayPixels(&map, &outside, 0, 0, context), 0);
  VRect empty{1, 1, 1, 2};
  EXPECT_NE(::HostDisplayPixels(&map, &empty, 0, 0, context), 0);
  EXPECT_NE(::HostDisplayPixels(&map, &map.bounds, 0, 0, nullptr), 0);
  PSPixelMap cmyk = Map(4, 2, 2, 3, pixels);
  // The one refusal whose exact code matters; the others need only be nonzero.
  EXPECT_EQ(::HostDisplayPixels(&cmyk, &cmyk.bounds, 0, 0, context), filterBadMode);
  PSPixelMap missing = Map(3, 2, 2, 3, nullptr);
  EXPECT_NE(::HostDisplayPixels(&missing, &missing.bounds, 0, 0, context), 0);
  EXPECT_EQ(At(0, 0), 0u);
}

}  // namespace
