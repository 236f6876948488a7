// Host fields that no sound host delivers must not lead the preview outside
// its own buffers or the host's.
#include <gtest/gtest.h>

#include "PreviewTestHost.h"
#include "preview/PreviewComposition.h"

namespace {

// planes + 1 = 0 bytes per pixel would make a proxy buffer that every
// composition overruns.
TEST(HostInput, NegativePlaneCountGetsNoProxyAndNoComposition) {
  PreviewTestHost host;
  host.SetImage(10, 10, 1, plugInModeGrayScale);
  host.record.planes = -1;
  EXPECT_EQ(AllocPreviewBuffers(&host.instance), memFullErr);
  EXPECT_EQ(host.instance.proxyPixels, nullptr);
  ComposePreview(&host.instance, 0, &host.renderer);
  EXPECT_EQ(host.resultWord, memFullErr);
}

TEST(HostInput, PlaneCountTurnedNegativeAfterAllocationComposesNothing) {
  PreviewTestHost host;
  host.SetImage(10, 10, 1, plugInModeGrayScale);
  ASSERT_EQ(host.Stage(), noErr);
  host.record.planes = -1;
  ComposePreview(&host.instance, 0, &host.renderer);
  EXPECT_EQ(host.resultWord, memFullErr);
}

struct FilterAreaCase {
  const char* name;
  Rect filterRect;
};

void PrintTo(const FilterAreaCase& c, std::ostream* os) { *os << c.name; }

class FilterAreaBeyondTheImage : public ::testing::TestWithParam<FilterAreaCase> {};

// The image is smaller than the view, so the visible rectangle reaches past
// it on every side; only the delivered 20 x 30 pixels may be rendered.
TEST_P(FilterAreaBeyondTheImage, RendersOnlyWhatTheHostDelivered) {
  PreviewTestHost host;
  host.SetImage(20, 30, 1, plugInModeGrayScale);
  host.in.Fill(50);
  ASSERT_EQ(host.Stage(), noErr);
  host.record.filterRect = GetParam().filterRect;
  ComposePreview(&host.instance, 1, &host.renderer);
  EXPECT_EQ(host.resultWord, noErr);
  // The constant image's mean, 20 x 50 x 50 clamped, at the centre.
  EXPECT_EQ(host.out.Get(10, 15, 0), 255u);
  EXPECT_EQ(host.Pixel(40 + 10, 35 + 15, 0), 255);
  EXPECT_EQ(host.Pixel(40 + 10, 35 + 14, 0), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FilterAreaBeyondTheImage,
    ::testing::Values(FilterAreaCase{"PastBottomRight", {0, 0, 200, 300}},
                      FilterAreaCase{"BeforeTopLeft", {-10, -10, 20, 30}},
                      FilterAreaCase{"Reversed", {300, 200, -5, -5}}),
    [](const ::testing::TestParamInfo<FilterAreaCase>& info) { return info.param.name; });

// A negative image size must not turn into an image rectangle above and to
// the left of the delivered buffers.
TEST(HostInput, NegativeImageSizeRendersNothing) {
  PreviewTestHost host;
  host.SetImage(20, 30, 1, plugInModeGrayScale);
  ASSERT_EQ(host.Stage(), noErr);
  host.record.imageSize = {-10, -10};
  host.record.filterRect = {-6, -6, 0, 0};
  ComposePreview(&host.instance, 1, &host.renderer);
  EXPECT_EQ(host.abortCalls, 0) << "nothing of the image is visible to render";
}

}  // namespace
