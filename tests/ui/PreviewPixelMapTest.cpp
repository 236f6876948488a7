// The pixel map that describes the proxy image to the host's displayPixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ui/PreviewPixelMap.h"

namespace {

// One image as the filter record gives it, then the map expected for it. Samples are interleaved
// in the proxy, so `samples` is `planes` plus `hasTransparency`: three planes and a transparency
// byte make 4.
struct MapCase {
  const char* name;
  int16 imageMode;
  int16 planes;
  int16 hasTransparency;
  bool isFloating;
  int16 inLayerPlanes;
  int16 inTransparencyMask;
  // Differs from `imageMode` for the 16-bit modes: 10 is shown as 1 and 11 as 3, since the map
  // describes proxy samples of one byte each.
  int32 shownMode;
  int32 samples;  // bytes per proxy pixel
  // The expected mask: none (-1), or the byte offset from the pixel buffer
  // (-2: the mask buffer), its row and column strides.
  int maskStart;
  int32 maskRowBytes;
  int32 maskColBytes;
};

// Width and height differ so that a mix-up of rows and columns shows in the bounds and strides.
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
    // The proxy starts at 7, 7 while the map's bounds must start at 0, 0, so bounds copied
    // straight from `proxyRect` fail the test.
    instance.proxyRect = Rect{7, 7, 7 + ph, 7 + pw};
    instance.hasTransparency = c.hasTransparency;
    instance.proxyPixels = pixels.data();
    // Attached in every case, so its presence alone must not select it: only the floating
    // selection expects its mask from this buffer.
    instance.proxyMask = mask.data();
  }

  FilterRecord record{};
  InstanceData instance{};
  std::vector<unsigned char> pixels = std::vector<unsigned char>(5 * pw * ph);
  std::vector<unsigned char> mask = std::vector<unsigned char>(pw * ph);
  // Left uninitialised, as is `pixelMask`: the values that the test compares have to be written by
  // `BuildPreviewPixelMap`, zeros and null pointers included.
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
  EXPECT_EQ(map.rowBytes, c.samples * pw);
  EXPECT_EQ(map.colBytes, c.samples);
  EXPECT_EQ(map.planeBytes, 1);
  EXPECT_EQ(map.baseAddr, pixels.data());
  EXPECT_EQ(map.mat, nullptr);
  EXPECT_EQ(map.maskPhaseRow, 0);
  EXPECT_EQ(map.maskPhaseCol, 0);
  // Without a mask the strides in the case mean nothing, and `pixelMask` may hold no values at
  // all, so the test ends here.
  if (c.maskStart == -1) {
    EXPECT_EQ(map.masks, nullptr);
    return;
  }
  ASSERT_EQ(map.masks, &pixelMask);
  const void* start = c.maskStart == -2 ? mask.data() : pixels.data() + c.maskStart;
  EXPECT_EQ(pixelMask.maskData, start);
  EXPECT_EQ(pixelMask.rowBytes, c.maskRowBytes);
  EXPECT_EQ(pixelMask.colBytes, c.maskColBytes);
  EXPECT_EQ(pixelMask.next, nullptr);
  EXPECT_EQ(pixelMask.maskDescription, 0);
}

// In `RgbLayer` the transparency byte follows three colour bytes: the mask starts at byte 3 and
// steps by 4, with rows of 4 * 20 = 80 bytes. The last case has no layer planes, so it gets no
// mask, yet its pixels still step by 4 over the transparency byte.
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
  // A proxy that can be drawn, 10 by 10 with three planes and no mask buffer. Each test then
  // changes just what it is about.
  void SetUp() override {
    record.planes = 3;
    instance.filterRecord = &record;
    instance.proxyRect = Rect{0, 0, 10, 10};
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
  instance.proxyPixels = pixels;
  // The pixel pointer is back, so this refusal comes from the rectangle: its top equals its
  // bottom, a height of 0.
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
  // `proxyMask` was never set, and its absence costs only the mask: the build still succeeds.
  record.isFloating = true;
  ASSERT_TRUE(Build());
  EXPECT_EQ(map.masks, nullptr);
}

// GIMP's displayPixels as users see it: gray maps through a palette whose
// last entry is left unset, read one byte per pixel whatever the column
// bytes say; RGB maps as described. What it draws, as 0xRRGGBB.
std::vector<uint32_t> DrawAsGimp(const PSPixelMap& map) {
  std::vector<uint32_t> canvas;
  const auto* base = static_cast<const unsigned char*>(map.baseAddr);
  for (int32 r = 0; r < map.bounds.bottom; ++r)
    for (int32 c = 0; c < map.bounds.right; ++c) {
      const unsigned char* row = base + size_t(r) * size_t(map.rowBytes);
      // This branch ignores `colBytes` on purpose. Multiplying by 0x010101 repeats the gray in all
      // three channels, so 10 becomes 0x0A0A0A.
      if (map.imageMode == 1) {
        const unsigned char v = row[c];
        canvas.push_back(v == 255 ? 0x000034u : uint32_t(v) * 0x010101u);
      } else {
        // Stepping by `colBytes` skips a fourth byte, so a widened map with transparency draws the
        // same colours as one without.
        const unsigned char* pixel = row + size_t(c) * size_t(map.colBytes);
        canvas.push_back(uint32_t(pixel[0]) << 16 | uint32_t(pixel[1]) << 8 | pixel[2]);
      }
    }
  return canvas;
}

constexpr OSType gimp = 0x47494D50;  // 'GIMP'

// A gray image on a given host. `widened` tells whether the host must receive an RGB copy instead
// of the proxy itself.
struct GrayCase {
  const char* name;
  OSType hostSig;
  int16 planes;
  int16 hasTransparency;
  bool isFloating;
  int16 inLayerPlanes;
  int16 inTransparencyMask;
  bool widened;
  int32 colBytes;    // of the map handed over
  int maskStart;     // -1 none, -2 the proxy mask, else the offset in the widened pixels
};

class GrayPreviewPixels : public ::testing::TestWithParam<GrayCase> {
 protected:
  void SetUp() override {
    const GrayCase& c = GetParam();
    record.hostSig = c.hostSig;
    record.imageMode = 1;
    record.planes = c.planes;
    record.isFloating = c.isFloating;
    record.inLayerPlanes = c.inLayerPlanes;
    record.inTransparencyMask = c.inTransparencyMask;
    instance.filterRecord = &record;
    instance.proxyRect = Rect{0, 0, ph, pw};
    instance.hasTransparency = c.hasTransparency;
    // A transparency byte can be counted in `planes` (2 + 0) or apart from it (1 + 1). Both give
    // two bytes per pixel with the transparency last.
    samples = c.planes + c.hasTransparency;
    // Gray values from 0 to 255, white among them; transparency bytes of
    // their own, so that a drawing that steps by one byte shows them.
    pixels.resize(size_t(samples) * pw * ph);
    for (int i = 0; i < pw * ph; ++i) {
      pixels[size_t(i) * samples] = static_cast<unsigned char>(i % 3 == 0 ? 255 : i * 7 % 256);
      // With one sample per pixel this index would be the gray value itself, hence the condition.
      // With two, pixel 4 has gray 28 at byte 8 and transparency 200 at byte 9.
      if (samples > 1) pixels[size_t(i) * samples + samples - 1] = static_cast<unsigned char>(i % 2 ? 0 : 200);
    }
    instance.proxyPixels = pixels.data();
    instance.proxyMask = mask.data();
  }

  // The proxy's gray values as gray RGB, with transparency left out: what a correct drawing shows.
  std::vector<uint32_t> Expected() const {
    std::vector<uint32_t> canvas;
    for (int i = 0; i < pw * ph; ++i) canvas.push_back(uint32_t(pixels[size_t(i) * samples]) * 0x010101u);
    return canvas;
  }

  FilterRecord record{};
  InstanceData instance{};
  int samples = 1;
  std::vector<unsigned char> pixels;
  std::vector<unsigned char> mask = std::vector<unsigned char>(pw * ph);
  PreviewPixels shown{};
};

TEST_P(GrayPreviewPixels, ReachHostsThatDrawGrayWrongAsRgb) {
  const GrayCase& c = GetParam();
  ASSERT_TRUE(BuildPreviewPixels(&instance, &shown));
  const PSPixelMap& map = shown.map;
  EXPECT_EQ(map.imageMode, c.widened ? 3 : 1);
  EXPECT_EQ(map.colBytes, c.colBytes);
  EXPECT_EQ(map.rowBytes, c.colBytes * pw);
  EXPECT_EQ(map.bounds.bottom, ph);
  EXPECT_EQ(map.bounds.right, pw);
  // A host that draws gray correctly gets the proxy's own buffer, not a copy, so that buffer has
  // to outlive the map.
  EXPECT_EQ(map.baseAddr == pixels.data(), !c.widened);
  EXPECT_EQ(shown.widened != nullptr, c.widened);
  if (c.widened) {
    EXPECT_EQ(DrawAsGimp(map), Expected()) << "what GIMP draws is the proxy";
  }
  if (c.maskStart == -1) {
    EXPECT_EQ(map.masks, nullptr);
  } else {
    // The map points at the mask record inside the same `PreviewPixels`, so a plain copy of that
    // struct would still refer to the first one's mask.
    ASSERT_EQ(map.masks, &shown.mask);
    // A floating selection's mask is a buffer of its own and keeps one byte per pixel even when
    // the pixels are widened to three.
    if (c.maskStart == -2) {
      EXPECT_EQ(shown.mask.maskData, mask.data());
      EXPECT_EQ(shown.mask.colBytes, 1);
      EXPECT_EQ(shown.mask.rowBytes, pw);
    } else {
      const auto* base = static_cast<const unsigned char*>(map.baseAddr);
      ASSERT_EQ(shown.mask.maskData, base + c.maskStart);
      EXPECT_EQ(shown.mask.colBytes, c.colBytes);
      EXPECT_EQ(shown.mask.rowBytes, c.colBytes * pw);
      // Every mask byte is the pixel's transparency byte.
      const auto* at = static_cast<const unsigned char*>(shown.mask.maskData);
      // In `GimpLayer`, pixel 2 has its mask byte at 3 + 2 * 4 = 11 of the widened pixels, which
      // must equal proxy byte 2 * 2 + 1 = 5, a 200.
      for (int i = 0; i < pw * ph; ++i)
        ASSERT_EQ(at[size_t(i) * size_t(c.colBytes)], pixels[size_t(i) * samples + samples - 1]) << i;
    }
  }
  // Runs for the unwidened cases too, so `ReleasePreviewPixels` must accept a `widened` that is
  // already null.
  ReleasePreviewPixels(&shown);
  EXPECT_EQ(shown.widened, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, GrayPreviewPixels,
    ::testing::Values(GrayCase{"Gimp", gimp, 1, 0, false, 0, 0, true, 3, -1},
                      GrayCase{"GimpBytesReadTheOtherWay", 0x504D4947, 1, 0, false, 0, 0, true, 3, -1},
                      GrayCase{"GimpLayer", gimp, 2, 0, false, 1, 1, true, 4, 3},
                      GrayCase{"GimpTransparencyCopy", gimp, 1, 1, false, 1, 1, true, 4, 3},
                      GrayCase{"GimpFloating", gimp, 1, 0, true, 1, 0, true, 3, -2},
                      GrayCase{"Photoshop", 0x3842494D, 1, 0, false, 0, 0, false, 1, -1},
                      GrayCase{"PhotoshopLayer", 0x3842494D, 2, 0, false, 1, 1, false, 2, 1}),
    [](const ::testing::TestParamInfo<GrayCase>& info) { return info.param.name; });

// The drawing above has the faults that GIMP users see in gray maps, so the
// cases that widen show them mended.
TEST(GimpDrawing, ShowsWhiteAsDarkBlueAndStripesInGrayMaps) {
  // Read one byte per column, the first pixel is 255 and turns dark blue. The second shows the
  // transparency byte 10, and the second gray value at index 2 is never reached.
  unsigned char gray[] = {255, 10, 255, 20};  // two gray pixels, each with a transparency byte
  PSPixelMap map{};
  map.imageMode = 1;
  map.bounds = VRect{0, 0, 1, 2};
  map.rowBytes = 4;
  map.colBytes = 2;
  map.baseAddr = gray;
  EXPECT_EQ(DrawAsGimp(map), (std::vector<uint32_t>{0x000034u, 0x0A0A0Au}));
}

TEST(HostDrawsGrayWrong, OnlyGimp) {
  EXPECT_TRUE(HostDrawsGrayWrong(gimp));
  // The same four signature bytes in reverse order, which must be recognised as well.
  EXPECT_TRUE(HostDrawsGrayWrong(0x504D4947));
  EXPECT_FALSE(HostDrawsGrayWrong(0x3842494D));
  EXPECT_FALSE(HostDrawsGrayWrong(0));
}

}  // namespace
