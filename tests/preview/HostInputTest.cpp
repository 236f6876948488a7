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

// Row strides shorter than the image's rows, in the buffers that the staging
// and the composition read. Each buffer is exactly as large as its stride
// says, so that the sanitizer sees any read past it.
struct ShortRows {
  const char* name;
  int planes;
  int16 mode;
  bool transparency;
  bool mask;
  void (*shorten)(PreviewTestHost&);
};

void Shorten(TestImage& image, int32 by) {
  image.rowBytes = image.columns * image.planes * image.bytesPerSample - by;
  image.bytes.assign(size_t(image.rowBytes) * size_t(image.rows), 9);
}

void ShortInput(PreviewTestHost& h) { Shorten(h.in, 1); }
void ShortOutput(PreviewTestHost& h) { Shorten(h.out, 2); }
void ShortMask(PreviewTestHost& h) {
  h.maskRowBytes = h.in.columns - 1;
  h.mask.assign(size_t(h.maskRowBytes) * size_t(h.in.rows), 255);
}

void PrintTo(const ShortRows& c, std::ostream* os) { *os << c.name; }

class ShortDeliveredRows : public ::testing::TestWithParam<ShortRows> {};

TEST_P(ShortDeliveredRows, AreNeitherStagedNorComposedAndReportBadParameters) {
  const ShortRows& c = GetParam();
  PreviewTestHost host;
  host.SetImage(12, 17, c.planes, c.mode);
  host.instance.hasTransparency = c.transparency ? 1 : 0;
  host.record.haveMask = c.mask ? 1 : 0;
  c.shorten(host);
  EXPECT_EQ(host.Stage(), filterBadParameters);
  EXPECT_EQ(host.resultWord, filterBadParameters);
  for (int full : {0, 1}) {
    ComposePreview(&host.instance, full, &host.renderer);
    EXPECT_EQ(host.abortCalls, 0) << "no render of rows the host did not deliver";
    for (int y = 0; y < host.ProxyHeight(); ++y)
      for (int x = 0; x < host.ProxyWidth(); ++x) ASSERT_EQ(host.Mask(y, x), 0) << full;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShortDeliveredRows,
    ::testing::Values(ShortRows{"Input", 3, plugInModeRGBColor, false, false, &ShortInput},
                      ShortRows{"Output", 1, plugInModeGray16, false, false, &ShortOutput},
                      ShortRows{"Mask", 1, plugInModeGrayScale, false, true, &ShortMask}),
    [](const ::testing::TestParamInfo<ShortRows>& info) { return info.param.name; });

// The transparency's own request, with its plane more, delivered short: the
// transparency is unknown, as after a failed request, and the colours of the
// next request still compose.
TEST(HostInput, ShortRowsOfTheTransparencyRequestAreNotCopied) {
  PreviewTestHost host;
  host.SetImage(12, 17, 3, plugInModeRGB48);
  host.instance.hasTransparency = 1;
  host.in.Fill(2560);
  Shorten(host.transparentIn, 1);
  EXPECT_EQ(host.Stage(), noErr);
  ASSERT_EQ(host.resultWordSeen.size(), 2u);
  for (int i = 0; i < 12 * 17; ++i) ASSERT_EQ(host.instance.transparencyCopy[i], 0) << i;
  ComposePreview(&host.instance, 0, &host.renderer);
  EXPECT_EQ(host.Pixel(50, 50, 0), 20);
}

// A host may change the record between the staging and a composition; the
// composition checks what it reads itself.
TEST(HostInput, StridesShortenedAfterTheStagingAreNotRead) {
  PreviewTestHost host;
  host.SetImage(12, 17, 1, plugInModeGrayScale);
  host.in.Fill(80);
  ASSERT_EQ(host.Stage(), noErr);
  host.record.inRowBytes = 16;
  ComposePreview(&host.instance, 0, &host.renderer);
  EXPECT_EQ(host.resultWord, filterBadParameters);
  EXPECT_EQ(host.Mask(50, 50), 0) << "nothing composed";
}

// Bottom-up rows are as good as top-down ones.
TEST(HostInput, NegativeStridesAreStagedAndComposed) {
  PreviewTestHost host;
  host.SetImage(12, 17, 1, plugInModeGrayScale);
  for (int r = 0; r < 12; ++r)
    for (int c = 0; c < 17; ++c) host.in.Set(r, c, 0, unsigned(r * 17 + c));
  ASSERT_EQ(host.Stage(), noErr);
  ComposePreview(&host.instance, 0, &host.renderer);
  const unsigned char topDown = host.Pixel(50, 50, 0);
  // The same image with its rows stored the other way round.
  TestImage flipped = host.in;
  for (int r = 0; r < 12; ++r)
    std::memcpy(flipped.At(11 - r, 0, 0), host.in.At(r, 0, 0), size_t(host.in.rowBytes));
  host.record.inData = flipped.At(11, 0, 0);
  host.record.inRowBytes = -host.in.rowBytes;
  ComposePreview(&host.instance, 0, &host.renderer);
  EXPECT_EQ(host.resultWord, noErr);
  EXPECT_EQ(host.Pixel(50, 50, 0), topDown);
  EXPECT_EQ(host.Mask(50, 50), 1);
}

}  // namespace
