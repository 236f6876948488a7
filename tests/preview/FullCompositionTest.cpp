#include <gtest/gtest.h>

#include "PreviewTestHost.h"
#include "preview/PreviewComposition.h"

namespace {

// An image 4 rows high and 300 wide seen at 100 %: the proxy shows columns
// 100 to 199 in rows 48 to 51.
class FullComposition : public ::testing::Test {
 protected:
  PreviewTestHost host;

  void Stage(int16 imageMode) {
    host.SetImage(4, 300, 1, imageMode);
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(host.Stage(), noErr);
    host.SetView(1, 2, 150);
  }
};

TEST_F(FullComposition, RendersOnlyTheVisiblePartOfTheFilterArea) {
  Stage(plugInModeGrayScale);
  host.in.Fill(128);
  host.out.Fill(9);
  ComposePreview(&host.instance, 1, &host.renderer);

  EXPECT_EQ(host.resultWord, noErr);
  // A constant area's spectrum is its mean at the centre, 20 x 50 x 128 clamped.
  EXPECT_EQ(host.out.Get(2, 150, 0), 255u);
  // Proxy column x shows image column 100 + x, so output columns 150 and 151 reappear below as
  // proxy columns 50 and 51.
  EXPECT_EQ(host.out.Get(2, 151, 0), 0u);
  EXPECT_EQ(host.out.Get(2, 99, 0), 9u) << "outside the visible part the output stays";
  EXPECT_EQ(host.out.Get(2, 200, 0), 9u);
  EXPECT_EQ(host.Pixel(50, 50, 0), 255);
  EXPECT_EQ(host.Pixel(50, 51, 0), 0);
  // The pixel is black but belongs to the image; the mask is what tells it from the band in row
  // 47.
  EXPECT_EQ(host.Mask(50, 51), 1);
  EXPECT_EQ(host.Mask(47, 51), 0);
}

TEST_F(FullComposition, InterruptedRenderShowsThePlainImage) {
  Stage(plugInModeGrayScale);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 300; ++c) host.in.Set(r, c, 0, (r * 300 + c) % 251);
  host.out.Fill(9);
  host.abortAnswer = true;
  ComposePreview(&host.instance, 1, &host.renderer);

  EXPECT_EQ(host.resultWord, userCanceledErr);
  // At least one poll shows that the render had begun before it was cancelled.
  EXPECT_GT(host.abortCalls, 0);
  for (int r = 0; r < 4; ++r)
    for (int x = 0; x < 100; ++x)
      ASSERT_EQ(host.Pixel(48 + r, x, 0), (r * 300 + 100 + x) % 251) << r << ", " << x;
}

// The render comes from above the preview; without it, or without a
// renderer, nothing is rendered and nothing of outData is shown.
TEST_F(FullComposition, WithoutARenderShowsThePlainImage) {
  Stage(plugInModeGrayScale);
  host.in.Fill(128);
  host.out.Fill(9);
  host.renderer.render = nullptr;
  for (PreviewRenderer* renderer : {&host.renderer, static_cast<PreviewRenderer*>(nullptr)}) {
    host.resultWord = noErr;
    ComposePreview(&host.instance, 1, renderer);
    EXPECT_EQ(host.resultWord, filterBadParameters);
    EXPECT_EQ(host.abortCalls, 0);
    EXPECT_EQ(host.out.Get(2, 150, 0), 9u);
    EXPECT_EQ(host.Pixel(50, 50, 0), 128);
    EXPECT_EQ(host.Mask(50, 51), 1);
  }
}

// The render polls the host while the dialog may rezoom and pan; what is
// composed afterwards still follows the view the render was started for.
TEST_F(FullComposition, KeepsTheGeometryItStartedWith) {
  Stage(plugInModeGrayScale);
  host.in.Fill(128);
  // The new view would show 4 / 3 rows, rounded to one, so the mask check on all four rows below
  // fails if the composition picks it up.
  host.onAbortPoll = [](PreviewTestHost* h) {
    h->instance.zoomLevel = 3;
    h->instance.centreColumn = 20;
  };
  ComposePreview(&host.instance, 1, &host.renderer);

  ASSERT_EQ(host.resultWord, noErr);
  ASSERT_GT(host.abortCalls, 0);
  for (int r = 0; r < 4; ++r) EXPECT_EQ(host.Mask(48 + r, 10), 1) << "row " << r;
  EXPECT_EQ(host.Pixel(50, 50, 0), 255);
}

TEST_F(FullComposition, ViewOutsideTheFilterAreaShowsTheOutputAsDelivered) {
  Stage(plugInModeGrayScale);
  // The filter area ends before column 100, where the view begins, so the two have no pixel in
  // common.
  host.record.filterRect = {0, 0, 4, 100};
  host.in.Fill(128);
  host.out.Fill(61);
  ComposePreview(&host.instance, 1, &host.renderer);

  EXPECT_EQ(host.resultWord, noErr);
  EXPECT_EQ(host.abortCalls, 0) << "an empty area is not rendered";
  EXPECT_EQ(host.Pixel(50, 50, 0), 61);
}

// With the view outside the filter area the output is what the host
// delivered, so inside and output can be set apart to see the blend.
struct BlendCase {
  const char* name;
  int16 imageMode;
  bool haveMask, autoMask;
  // The input and output samples are in the range of the image mode, while the expected byte is in
  // that of the proxy.
  unsigned mask, in, out;
  unsigned char byte, proxyMask;
};

void PrintTo(const BlendCase& c, std::ostream* os) { *os << c.name; }

class MaskBlendTest : public ::testing::TestWithParam<BlendCase> {};

TEST_P(MaskBlendTest, BlendsInsideAndOutputByTheMask) {
  const BlendCase& c = GetParam();
  PreviewTestHost host;
  host.SetImage(4, 300, 1, c.imageMode);
  host.record.haveMask = c.haveMask;
  host.record.autoMask = c.autoMask;
  // Staging centres the view on this area, so the view has to be moved to column 150 afterwards.
  host.record.filterRect = {0, 0, 4, 100};
  host.in.Fill(c.in);
  host.out.Fill(c.out);
  host.SetMask(c.mask);
  ASSERT_EQ(host.Stage(), noErr);
  host.SetView(1, 2, 150);
  ComposePreview(&host.instance, 1, &host.renderer);
  ASSERT_EQ(host.resultWord, noErr);
  EXPECT_EQ(host.Pixel(49, 30, 0), c.byte);
  EXPECT_EQ(host.Mask(49, 30), c.proxyMask);
}

// The mask is the weight of the output: (200 * 127 + 100 * 128) / 255 = 149.8, which 8 bits cut to
// 149 and 16 bits round to 150. The 8-bit cases blend only with autoMask set, the 16-bit ones
// without it too. With no mask the output shows and the proxy mask is 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, MaskBlendTest,
    ::testing::Values(
        BlendCase{"EightBitTruncates", plugInModeGrayScale, true, true, 128, 200, 100, 149, 128},
        BlendCase{"EightBitNoAutoMaskShowsOutput", plugInModeGrayScale, true, false, 128, 200,
                  100, 100, 128},
        BlendCase{"EightBitClearMaskShowsInside", plugInModeGrayScale, true, true, 0, 200, 100,
                  200, 0},
        BlendCase{"EightBitWithoutMask", plugInModeGrayScale, false, true, 128, 200, 100, 100, 1},
        BlendCase{"SixteenBitRounds", plugInModeGray16, true, false, 128, 25600, 12800, 150, 128},
        BlendCase{"SixteenBitTopOfRangeIsCapped", plugInModeGray16, true, false, 128, 32768,
                  32768, 255, 128},
        BlendCase{"SixteenBitWithoutMask", plugInModeGray16, false, false, 128, 25600, 32768,
                  255, 1}),
    [](const ::testing::TestParamInfo<BlendCase>& info) { return info.param.name; });

}  // namespace
