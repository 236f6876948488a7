/*
 * Checks how AllocPreviewBuffers and FreePreviewBuffers manage the three buffers that hang off the
 * instance: proxy pixels, proxy mask and transparency copy. Allocation fills in the pointers that
 * are null and keeps the others, and freeing sets them back to null, so both can be repeated.
 * Sizes come from the proxy rectangle, the plane count and the image size, which therefore have to
 * be set before allocating.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "PreviewTestHost.h"
#include "engine/memory/EngineMemory.h"
#include "preview/PreviewComposition.h"

namespace {

TEST(PreviewBuffers, SecondAllocationAndSecondFreeDoNothing) {
  PreviewTestHost host;
  host.SetImage(40, 30, 3, plugInModeRGBColor);
  host.instance.hasTransparency = 1;
  ASSERT_EQ(AllocPreviewBuffers(&host.instance), noErr);
  unsigned char* pixels = host.instance.proxyPixels;
  unsigned char* mask = host.instance.proxyMask;
  unsigned char* copy = host.instance.transparencyCopy;
  ASSERT_NE(pixels, nullptr);
  ASSERT_NE(mask, nullptr);
  ASSERT_NE(copy, nullptr);
  // The sizes the composition relies on: the sanitizer flags a write past them.
  pixels[4 * 100 * 100 - 1] = 1;
  // One mask byte per proxy pixel, and below one copy byte per image pixel, 40 x 30; neither grows
  // with the planes.
  mask[100 * 100 - 1] = 1;
  copy[40 * 30 - 1] = 1;

  EXPECT_EQ(AllocPreviewBuffers(&host.instance), noErr);
  EXPECT_EQ(host.instance.proxyPixels, pixels);
  EXPECT_EQ(host.instance.proxyMask, mask);
  EXPECT_EQ(host.instance.transparencyCopy, copy);

  FreePreviewBuffers(&host.instance);
  EXPECT_EQ(host.instance.proxyPixels, nullptr);
  EXPECT_EQ(host.instance.proxyMask, nullptr);
  EXPECT_EQ(host.instance.transparencyCopy, nullptr);
  FreePreviewBuffers(&host.instance);
  EXPECT_EQ(host.instance.proxyPixels, nullptr);
}

TEST(PreviewBuffers, OnlyTheMissingBufferIsAllocated) {
  PreviewTestHost host;
  host.SetImage(4, 4, 1, plugInModeGrayScale);
  // Taken from the engine's own allocator because the host's destructor hands it to
  // FreePreviewBuffers.
  unsigned char* mask = static_cast<unsigned char*>(EngineAllocate(100 * 100, 1));
  host.instance.proxyMask = mask;
  ASSERT_EQ(AllocPreviewBuffers(&host.instance), noErr);
  EXPECT_EQ(host.instance.proxyMask, mask);
  EXPECT_NE(host.instance.proxyPixels, nullptr);
  EXPECT_EQ(host.instance.transparencyCopy, nullptr) << "no transparency, no copy";
}

struct RefusedCase {
  const char* name;
  Rect proxy;
  int planes;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class PreviewBuffersRefusedTest : public ::testing::TestWithParam<RefusedCase> {};

// 4 x 65535 x 65535 bytes wraps a 32-bit size to a small buffer that the
// composition would then run past.
TEST_P(PreviewBuffersRefusedTest, SizeThatCannotBeHadGivesMemFullAndNoBuffer) {
  const RefusedCase& c = GetParam();
  PreviewTestHost host;
  host.SetImage(4, 4, c.planes, plugInModeRGBColor);
  host.instance.proxyRect = c.proxy;
  EXPECT_EQ(AllocPreviewBuffers(&host.instance), memFullErr);
  EXPECT_EQ(host.instance.proxyPixels, nullptr);
}

// In OverflowingPixelsOnly the proxy is 65535 high and 32768 wide: 2147450880 mask bytes still fit
// 32 bits, but 32767 + 1 bytes per pixel do not. ReversedProxy has sides of -40 and -40, whose
// product is a harmless-looking 1600, so the sign of each side matters.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreviewBuffersRefusedTest,
    ::testing::Values(RefusedCase{"Overflowing", {-32768, -32768, 32767, 32767}, 3},
                      RefusedCase{"OverflowingPixelsOnly", {-32768, -32768, 32767, 0}, 32767},
                      RefusedCase{"ReversedProxy", {50, 50, 10, 10}, 3}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

}  // namespace
