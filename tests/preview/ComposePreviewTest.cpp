/*
 * Composes small synthetic images into the 100 x 100 proxy with the full argument 0 and compares
 * pixels and mask with values worked out by hand. The tests fill the host's buffers, stage them,
 * set a view where they need one, compose, and read the proxy back. The view has to be set after
 * the staging, because staging resets zoom and centre. Tests that set no view rely on that reset,
 * which shows a small image unscaled in the middle.
 */
#include <gtest/gtest.h>

#include "PreviewTestHost.h"
#include "preview/PreviewComposition.h"

namespace {

// Which source index a filled proxy index shows: base + (i - first) * num / den,
// for proxy indices first..last; the others are letterbox.
struct AxisExpectation {
  // For {0, 99, 375, 1, 2} proxy index 99 shows source 375 + 99 / 2 = 424. Outside first..last the
  // result of Source means nothing and may be negative, so check Filled before using it.
  int first, last, base, num, den;
  bool Filled(int i) const { return i >= first && i <= last; }
  int Source(int i) const { return base + (i - first) * num / den; }
};

struct SamplingCase {
  const char* name;
  // From 1 upwards the zoom is the step between the source pixels shown; 0 shows each source pixel
  // twice and -1 three times.
  int16 zoom;
  int rows, columns;
  double centreRow, centreColumn;
  AxisExpectation rowAxis, columnAxis;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes.
void PrintTo(const SamplingCase& c, std::ostream* os) { *os << c.name; }

// Every pixel tells where it came from; the third byte is never 0, so no
// source pixel looks like the letterbox.
void EncodePositions(TestImage* image) {
  for (int r = 0; r < image->rows; ++r)
    for (int c = 0; c < image->columns; ++c) {
      // Row 799, column 999 gives 31, 231 and 0x80 | 3 << 2 | 3 = 0x8F. Columns need to stay below
      // 1024, or their high bits would run into those of the row.
      image->Set(r, c, 0, r & 255);
      image->Set(r, c, 1, c & 255);
      image->Set(r, c, 2, 0x80 | (r >> 8) << 2 | (c >> 8));
    }
}

class ProxySamplingTest : public ::testing::TestWithParam<SamplingCase> {};

TEST_P(ProxySamplingTest, PlacesAndSamplesTheImage) {
  const SamplingCase& c = GetParam();
  PreviewTestHost host;
  host.SetImage(c.rows, c.columns, 3, plugInModeRGBColor);
  EncodePositions(&host.in);
  host.out.Fill(7);  // a plain composition never reads the output
  ASSERT_EQ(host.Stage(), noErr);
  host.SetView(c.zoom, c.centreRow, c.centreColumn);
  // The fill makes stale bytes visible: a band pixel that the composition leaves unwritten keeps
  // 0xEE and fails the comparison with 0.
  std::memset(host.instance.proxyPixels, 0xEE, 4 * 100 * 100);
  std::memset(host.instance.proxyMask, 0xEE, 100 * 100);

  ComposePreview(&host.instance, 0, &host.renderer);

  EXPECT_EQ(host.resultWord, noErr);
  int wrong = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) {
      const bool filled = c.rowAxis.Filled(y) && c.columnAxis.Filled(x);
      const int r = c.rowAxis.Source(y), col = c.columnAxis.Source(x);
      const unsigned char expected[3] = {
          static_cast<unsigned char>(filled ? r & 255 : 0),
          static_cast<unsigned char>(filled ? col & 255 : 0),
          static_cast<unsigned char>(filled ? 0x80 | (r >> 8) << 2 | (col >> 8) : 0)};
      const bool ok = host.Pixel(y, x, 0) == expected[0] && host.Pixel(y, x, 1) == expected[1] &&
                      host.Pixel(y, x, 2) == expected[2] && host.Mask(y, x) == (filled ? 1 : 0);
      // A wrong offset can spoil thousands of pixels, so only the first five are described while
      // the count goes on.
      if (!ok && ++wrong <= 5)
        ADD_FAILURE() << "proxy (" << y << ", " << x << ") shows row " << int(host.Pixel(y, x, 0))
                      << " column " << int(host.Pixel(y, x, 1)) << " mask "
                      << int(host.Mask(y, x));
    }
  EXPECT_EQ(wrong, 0);
}

// With last below first, Filled is false for each index, so the whole proxy is expected to be
// letterbox.
constexpr AxisExpectation None{0, -1, 0, 1, 1};

// The shown size is the image size divided by the zoom and rounded: 398 / 4 gives 100, 1 / 3 gives
// 0, and 1000 / 656 gives 2. An odd remainder puts the extra band line after the image: 85 rows
// leave 15, 7 above and 8 below. A larger image starts half a view before the centre, at 400 - 50
// * 3 = 250 for zoom 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProxySamplingTest,
    ::testing::Values(
        SamplingCase{"LetterboxedOneToOne", 1, 60, 90, 30, 45, {20, 79, 0, 1, 1}, {5, 94, 0, 1, 1}},
        SamplingCase{"ShortImageExtraRowBelow", 1, 85, 1000, 42, 500, {7, 91, 0, 1, 1},
                     {0, 99, 450, 1, 1}},
        SamplingCase{"EveryOtherPixel", 2, 150, 150, 75, 75, {12, 86, 0, 2, 1}, {12, 86, 0, 2, 1}},
        SamplingCase{"EveryFourthFromTheImageEdge", 4, 398, 398, 199, 199, {0, 99, 0, 4, 1},
                     {0, 99, 0, 4, 1}},
        SamplingCase{"OneRowRoundsToNothing", 3, 1, 300, 0, 150, None, {0, 99, 0, 3, 1}},
        SamplingCase{"EveryThirdInsideTheImage", 3, 800, 1000, 400, 500, {0, 99, 250, 3, 1},
                     {0, 99, 350, 3, 1}},
        SamplingCase{"DoubledAtLevelZero", 0, 800, 1000, 400, 500, {0, 99, 375, 1, 2},
                     {0, 99, 475, 1, 2}},
        SamplingCase{"TripledAtLevelMinusOne", -1, 800, 1000, 400, 500, {0, 99, 383, 1, 3},
                     {0, 99, 483, 1, 3}},
        SamplingCase{"DoubledAndLetterboxed", 0, 30, 40, 15, 20, {20, 79, 0, 1, 2},
                     {10, 89, 0, 1, 2}},
        SamplingCase{"FarZoomOutStaysInsideTheImage", 656, 800, 1000, 400, 500,
                     {49, 49, 0, 656, 1}, {49, 50, 0, 656, 1}}),
    [](const ::testing::TestParamInfo<SamplingCase>& info) { return info.param.name; });

TEST(ComposePreview, DoublingShowsEverySourcePixelTwiceFirstAndLastIncluded) {
  PreviewTestHost host;
  host.SetImage(50, 50, 1, plugInModeGrayScale);
  // Samples run from 1 to 50, so a letterbox 0 cannot pass for an image column; proxy columns 98
  // and 99 must both show 50.
  for (int r = 0; r < 50; ++r)
    for (int c = 0; c < 50; ++c) host.in.Set(r, c, 0, c + 1);
  ASSERT_EQ(host.Stage(), noErr);
  host.SetView(0, 25, 25);
  ComposePreview(&host.instance, 0, &host.renderer);
  for (int x = 0; x < 100; ++x) EXPECT_EQ(host.Pixel(37, x, 0), x / 2 + 1) << "column " << x;
}

struct ConversionCase {
  unsigned sample;
  unsigned char byte;
};

TEST(ComposePreview, SixteenBitSamplesAreReducedToTheByteRange) {
  // The bytes are the samples divided by 128 without the remainder, capped at 255: 127 gives 0,
  // 32767 gives 255, and 32768 would give 256.
  static const ConversionCase cases[] = {
      {32768, 255}, {32767, 255}, {128, 1}, {127, 0}, {0, 0}, {256, 2}, {16384, 128}, {65535, 255},
  };
  const int n = int(sizeof cases / sizeof cases[0]);
  PreviewTestHost host;
  host.SetImage(1, n, 1, plugInModeGray16);
  for (int c = 0; c < n; ++c) host.in.Set(0, c, 0, cases[c].sample);
  ASSERT_EQ(host.Stage(), noErr);
  ComposePreview(&host.instance, 0, &host.renderer);
  // Eight samples leave 92 columns, so the image starts at column 46; its single row lands on row
  // 49.
  const int offX = (100 - n) / 2;
  for (int c = 0; c < n; ++c)
    EXPECT_EQ(host.Pixel(49, offX + c, 0), cases[c].byte) << "sample " << cases[c].sample;
}

TEST(ComposePreview, HostMaskBytesReachTheProxyMask) {
  PreviewTestHost host;
  host.SetImage(2, 3, 1, plugInModeGrayScale);
  host.record.haveMask = 1;
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) host.mask[size_t(r) * host.maskRowBytes + c] = 255 - (r * 3 + c);
  host.in.Fill(90);
  ASSERT_EQ(host.Stage(), noErr);
  ComposePreview(&host.instance, 0, &host.renderer);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) {
      // The six mask values differ, so a swapped row or column shows. The pixels stay 90 under all
      // of them: this composition does not blend.
      EXPECT_EQ(host.Mask(49 + r, 48 + c), 255 - (r * 3 + c));
      EXPECT_EQ(host.Pixel(49 + r, 48 + c, 0), 90);
    }
  EXPECT_EQ(host.Mask(48, 48), 0);
}

TEST(ComposePreview, RepeatedCompositionsGiveTheSameProxy) {
  PreviewTestHost host;
  host.SetImage(120, 130, 3, plugInModeRGBColor);
  EncodePositions(&host.in);
  ASSERT_EQ(host.Stage(), noErr);
  host.SetView(2, 60, 65);
  ComposePreview(&host.instance, 0, &host.renderer);
  // The composition writes into the same buffer again, so the first result has to be copied. At
  // zoom 2 the image covers only 60 x 65 proxy pixels and leaves bands on all sides.
  const std::vector<unsigned char> first(host.instance.proxyPixels,
                                         host.instance.proxyPixels + 3 * 100 * 100);
  host.SetView(-3, 0, 0);
  ComposePreview(&host.instance, 0, &host.renderer);
  host.SetView(2, 60, 65);
  ComposePreview(&host.instance, 0, &host.renderer);
  EXPECT_EQ(std::vector<unsigned char>(host.instance.proxyPixels,
                                       host.instance.proxyPixels + 3 * 100 * 100),
            first)
      << "a zoomed-in composition must not leave anything behind in the bands";
}

}  // namespace
