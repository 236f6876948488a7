// The pixel map that describes the proxy image to the host's displayPixels.
#include <gtest/gtest.h>

#include <vector>

#include "ui/PreviewPixelMap.h"

namespace {

// One row of the table. The fields down to inTransparencyMask are copied into the record and the
// instance by SetUp; the rest is what the finished map and mask must hold.
struct MapCase {
  const char* name;
  int16 imageMode;
  int16 planes;
  int16 hasTransparency;
  bool isFloating;
  int16 inLayerPlanes;
  int16 inTransparencyMask;
  int32 shownMode;
  int32 samples;  // bytes per proxy pixel
  // The expected mask: none (-1), or the byte offset from the pixel buffer
  // (-2: the mask buffer), its row and column strides.
  int maskStart;
  // Compared only when a mask is expected, so the rows with a maskStart of -1 leave both strides
  // at 0.
  int32 maskRowBytes;
  int32 maskColBytes;
};

constexpr int pw = 20;
constexpr int ph = 10;

class PreviewPixelMap : public ::testing::TestWithParam<MapCase> {
 protected:
  void SetUp() override {
    const MapCase& c = GetParam();
    record.imageMode = c.imageMode;
    record.planes = c.planes;
    record.isFloating = c.isFloating;
    record.inLayerPlanes = c.inLayerPlanes;
    record.inTransparencyMask = c.inTransparencyMask;
    instance.filterRecord = &record;
    // The rectangle starts at (7, 7) while the test expects bounds from (0, 0) to (ph, pw): the
    // map takes over the size of the proxy, not its place.
    instance.proxyRect = Rect{7, 7, 7 + ph, 7 + pw};
    instance.hasTransparency = c.hasTransparency;
    instance.proxyPixels = pixels.data();
    instance.proxyMask = mask.data();
  }

  FilterRecord record{};
  InstanceData instance{};
  // Five bytes a pixel, more than the four of the widest case, so each expected mask start lies
  // inside the buffer.
  std::vector<unsigned char> pixels = std::vector<unsigned char>(5 * pw * ph);
  std::vector<unsigned char> mask = std::vector<unsigned char>(pw * ph);
  PSPixelMap map;
  PSPixelMask pixelMask;
};

TEST_P(PreviewPixelMap, DescribesTheProxyBuffers) {
  const MapCase& c = GetParam();
  ASSERT_TRUE(BuildPreviewPixelMap(&instance, &map, &pixelMask));
  EXPECT_EQ(map.version, 1);
  EXPECT_EQ(map.bounds.top, 0);
  EXPECT_EQ(map.bounds.left, 0);
  EXPECT_EQ(map.bounds.bottom, ph);
  EXPECT_EQ(map.bounds.right, pw);
  EXPECT_EQ(map.imageMode, c.shownMode);
  // The samples of a pixel lie side by side. RgbLayer has 4 bytes a pixel and 4 * 20 = 80 a row,
  // while planeBytes stays 1.
  EXPECT_EQ(map.rowBytes, c.samples * pw);
  EXPECT_EQ(map.colBytes, c.samples);
  EXPECT_EQ(map.planeBytes, 1);
  EXPECT_EQ(map.baseAddr, pixels.data());
  EXPECT_EQ(map.mat, nullptr);
  EXPECT_EQ(map.maskPhaseRow, 0);
  EXPECT_EQ(map.maskPhaseCol, 0);
  if (c.maskStart == -1) {
    EXPECT_EQ(map.masks, nullptr);
    return;
  }
  ASSERT_EQ(map.masks, &pixelMask);
  // The mask of a layer lies among the pixels, behind the colour samples: at byte 3 for RgbLayer
  // and byte 1 for GrayLayer. It therefore shares their strides, whereas the separate mask buffer
  // has one byte a pixel.
  const void* start = c.maskStart == -2 ? mask.data() : pixels.data() + c.maskStart;
  EXPECT_EQ(pixelMask.maskData, start);
  EXPECT_EQ(pixelMask.rowBytes, c.maskRowBytes);
  EXPECT_EQ(pixelMask.colBytes, c.maskColBytes);
  EXPECT_EQ(pixelMask.next, nullptr);
  EXPECT_EQ(pixelMask.maskDescription, 0);
}

// FloatingSelection has layer planes and a transparency mask as well, yet must use the separate
// buffer. The last case keeps four bytes a pixel because hasTransparency is set, but gets no mask
// since inLayerPlanes is 0.
INSTANTIATE_TEST_SUITE_P(
    Images, PreviewPixelMap,
    ::testing::Values(MapCase{"Rgb", 3, 3, 0, false, 0, 0, 3, 3, -1, 0, 0},
                      MapCase{"Gray", 1, 1, 0, false, 0, 0, 1, 1, -1, 0, 0},
                      MapCase{"Gray16ShownAsGray", 10, 1, 0, false, 0, 0, 1, 1, -1, 0, 0},
                      MapCase{"Rgb48ShownAsRgb", 11, 3, 0, false, 0, 0, 3, 3, -1, 0, 0},
                      MapCase{"FloatingSelection", 3, 3, 0, true, 3, 1, 3, 3, -2, pw, 1},
                      MapCase{"RgbLayer", 3, 3, 1, false, 3, 1, 3, 4, 3, 4 * pw, 4},
                      MapCase{"GrayLayer", 1, 1, 1, false, 1, 1, 1, 2, 1, 2 * pw, 2},
                      MapCase{"TransparencyWithoutLayerPlanes", 3, 3, 1, false, 0, 1, 3, 4, -1, 0, 0}),
    [](const ::testing::TestParamInfo<MapCase>& info) { return info.param.name; });

// A proxy whose parts are missing or do not fit together.
class PreviewPixelMapMissing : public ::testing::Test {
 protected:
  void SetUp() override {
    record.planes = 3;
    instance.filterRecord = &record;
    instance.proxyRect = Rect{0, 0, 10, 10};
    // proxyMask stays null from the empty initialiser; the test of the floating selection relies
    // on that.
    instance.proxyPixels = pixels;
  }

  bool Build() { return BuildPreviewPixelMap(&instance, &map, &mask); }

  FilterRecord record{};
  InstanceData instance{};
  unsigned char pixels[400];
  PSPixelMap map;
  PSPixelMask mask;
};

TEST_F(PreviewPixelMapMissing, NothingIsDrawnFromAMissingPixelBuffer) {
  instance.proxyPixels = nullptr;
  EXPECT_FALSE(Build());
  // The pixels are put back so that the second refusal can only come from the rectangle, whose top
  // and bottom are both 0.
  instance.proxyPixels = pixels;
  instance.proxyRect = Rect{0, 0, 0, 10};
  EXPECT_FALSE(Build());
}

TEST_F(PreviewPixelMapMissing, AHostWithoutPlanesGetsNothingToDraw) {
  // A layer with a transparency mask but no plane: the mask's first byte
  // would lie before the pixel buffer.
  record.planes = 0;
  record.inLayerPlanes = 1;
  record.inTransparencyMask = 1;
  EXPECT_FALSE(Build());
}

TEST_F(PreviewPixelMapMissing, AFloatingSelectionWithoutItsMaskIsDrawnUnmasked) {
  record.isFloating = true;
  ASSERT_TRUE(Build());
  EXPECT_EQ(map.masks, nullptr);
}

}  // namespace
