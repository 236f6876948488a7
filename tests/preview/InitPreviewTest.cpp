/*
 * Checks what staging asks of the host, where it puts the first view, and how it keeps a layer's
 * transparency. With transparency there are two requests: the first raises the plane count by one
 * and its last plane is copied as bytes, the second fetches the colours with the count put back.
 * The host records the fields it sees at each request, since the record afterwards shows only the
 * last state. Queued results stand for the host's answers, one per request.
 */
#include <gtest/gtest.h>

#include "PreviewTestHost.h"
#include "preview/PreviewComposition.h"

namespace {

TEST(InitPreview, RequestsTheWholeImageAndCentresTheViewOnTheFilterArea) {
  PreviewTestHost host;
  host.SetImage(30, 40, 3, plugInModeRGBColor);
  host.record.filterRect = {3, 5, 10, 12};
  // Zoom and low planes start with values that staging has to overwrite, so the checks below
  // cannot pass on leftovers.
  host.instance.zoomLevel = 5;
  host.record.inLoPlane = host.record.outLoPlane = 2;
  // The host's error has to come back both as the return value and in the result word.
  host.advanceResults = {-42};

  EXPECT_EQ(host.Stage(), -42);
  EXPECT_EQ(host.resultWord, -42);
  ASSERT_EQ(host.planesSeen.size(), 1u) << "no transparency: one request";
  ExpectRect(host.record.inRect, {0, 0, 30, 40});
  ExpectRect(host.record.outRect, {0, 0, 30, 40});
  ExpectRect(host.record.maskRect, {0, 0, 30, 40});
  EXPECT_EQ(host.record.inLoPlane, 0);
  EXPECT_EQ(host.record.outLoPlane, 0);
  EXPECT_EQ(host.record.inHiPlane, 2);
  EXPECT_EQ(host.record.outHiPlane, 2);
  EXPECT_EQ(host.record.inputRate, 0x10000);
  EXPECT_EQ(host.record.maskRate, 0x10000);
  EXPECT_EQ(host.record.inputPadding, 255);
  EXPECT_EQ(host.record.outputPadding, 255);
  EXPECT_EQ(host.record.maskPadding, 255);
  EXPECT_EQ(host.instance.zoomLevel, 1);
  // The halves are whole numbers: (3 + 10) / 2 gives 6 and (5 + 12) / 2 gives 8.
  EXPECT_EQ(host.instance.centreRow, 6.0);
  EXPECT_EQ(host.instance.centreColumn, 8.0);
}

TEST(InitPreview, HalvesAReversedFilterAreaTowardZero) {
  PreviewTestHost host;
  host.SetImage(30, 40, 1, plugInModeGrayScale);
  host.record.filterRect = {10, 9, 5, 4};
  host.Stage();
  // The centre is the top plus half the height: 10 + (5 - 10) / 2 = 10 - 2 = 8. Halving the sum
  // 15, or rounding the half down, would give 7.
  EXPECT_EQ(host.instance.centreRow, 8.0);
  EXPECT_EQ(host.instance.centreColumn, 7.0);
}

// A 16-bit RGB layer: the host delivers four planes while planes is raised.
class TransparencyCopy : public ::testing::Test {
 protected:
  // The values cover the full range, the middle, both sides of the first step at 128, zero, and a
  // sample above 32768 that has to be capped.
  static constexpr unsigned alpha[6] = {32768, 16384, 127, 128, 0, 40000};
  PreviewTestHost host;

  void SetUp() override {
    host.SetImage(2, 3, 3, plugInModeRGB48);
    host.instance.hasTransparency = 1;
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 3; ++c) {
        for (int p = 0; p < 3; ++p) {
          // These colours would show as 70, while those of the second request show as 20 to 120 in
          // steps of 20, so a proxy built from the wrong request is noticed.
          host.transparentIn.Set(r, c, p, 9000);
          host.in.Set(r, c, p, 2560 * (r * 3 + c + 1));
        }
        host.transparentIn.Set(r, c, 3, alpha[r * 3 + c]);
      }
  }
};

TEST_F(TransparencyCopy, KeepsTheLastSampleOfEachPixelAsAByte) {
  ASSERT_EQ(host.Stage(), noErr);
  ASSERT_EQ(host.planesSeen.size(), 2u);
  EXPECT_EQ(host.planesSeen[0], 4);
  EXPECT_EQ(host.inHiPlaneSeen[0], 3);
  // Only the input is asked for the extra plane; the output stays at its three colour planes.
  EXPECT_EQ(host.outHiPlaneSeen[0], 2);
  EXPECT_EQ(host.planesSeen[1], 3);
  EXPECT_EQ(host.inHiPlaneSeen[1], 2);
  EXPECT_EQ(host.record.planes, 3);
  static const unsigned char expected[6] = {255, 128, 0, 1, 0, 255};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(host.instance.transparencyCopy[i], expected[i]) << i;
}

TEST_F(TransparencyCopy, ProxyPixelsCarryTheCopiedTransparency) {
  ASSERT_EQ(host.Stage(), noErr);
  ComposePreview(&host.instance, 0, &host.renderer);
  ASSERT_EQ(host.ProxyBytesPerPixel(), 4);
  static const unsigned char expected[6] = {255, 128, 0, 1, 0, 255};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) {
      // The 2 x 3 image starts at proxy row 49, column 48. Bytes 0 to 2 of a pixel are its colours
      // and byte 3 its transparency.
      EXPECT_EQ(host.Pixel(49 + r, 48 + c, 0), 20 * (r * 3 + c + 1));
      EXPECT_EQ(host.Pixel(49 + r, 48 + c, 3), expected[r * 3 + c]);
    }
  EXPECT_EQ(host.Pixel(48, 48, 3), 0) << "the bands are transparent";
}

TEST_F(TransparencyCopy, SecondRequestSeesTheFirstResultInTheResultWord) {
  host.advanceResults = {-7, -9};
  // A failed first request does not stop the second, whose result is the one returned.
  EXPECT_EQ(host.Stage(), -9);
  ASSERT_EQ(host.resultWordSeen.size(), 2u);
  EXPECT_EQ(host.resultWordSeen[1], -7);
  EXPECT_EQ(host.resultWord, -9);
}

// The failed host leaves its pointers at a stale buffer; copying from it
// would give 0xAB.
TEST_F(TransparencyCopy, FailedFirstRequestSkipsTheCopy) {
  std::vector<unsigned char> stale(4096, 0xAB);
  host.record.inData = stale.data();
  host.record.inRowBytes = 64;
  host.advanceResults = {-1, noErr};
  EXPECT_EQ(host.Stage(), noErr);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(host.instance.transparencyCopy[i], 0) << i;
  // The plane count and the high plane have to be put back after a failure too, or the colour
  // request would ask for four planes.
  EXPECT_EQ(host.record.planes, 3);
  EXPECT_EQ(host.record.inHiPlane, 2);
  ComposePreview(&host.instance, 0, &host.renderer);
  EXPECT_EQ(host.Pixel(49, 48, 0), 20) << "the colours were delivered by the second request";
}

TEST_F(TransparencyCopy, MissingCopyBufferMakesNoExtraRequest) {
  // The buffers are allocated while the flag is 0, so no transparency copy exists when it is
  // raised, and InitPreview must go by the buffer, not by the flag alone.
  host.instance.hasTransparency = 0;
  ASSERT_EQ(AllocPreviewBuffers(&host.instance), noErr);
  host.instance.hasTransparency = 1;
  EXPECT_EQ(InitPreview(&host.instance), noErr);
  EXPECT_EQ(host.planesSeen.size(), 1u);
  EXPECT_EQ(host.record.planes, 3);
}

}  // namespace
