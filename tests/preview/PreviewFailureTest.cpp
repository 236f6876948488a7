/*
 * Drives the preview into states where it has nothing to compose from or nowhere to put it: a
 * buffer gone, a failed host request, a mask pointer taken away. Each test stages through
 * PreviewTestHost, breaks one thing, then calls ComposePreview and looks at the result word and
 * the proxy. A missing buffer must leave the remaining ones untouched, while undelivered host data
 * must turn the proxy black.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "PreviewTestHost.h"
#include "engine/memory/EngineMemory.h"
#include "preview/PreviewComposition.h"

namespace {

enum class Missing { Pixels, Mask, TransparencyCopy };

struct MissingCase {
  const char* name;
  Missing buffer;
  int full;
};

void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.name; }

class MissingPreviewBufferTest : public ::testing::TestWithParam<MissingCase> {};

// Gives the address of the instance's pointer, not the pointer, so that the test can free the
// buffer and null the field through it.
unsigned char** BufferOf(InstanceData* instance, Missing which) {
  switch (which) {
    case Missing::Pixels: return &instance->proxyPixels;
    case Missing::Mask: return &instance->proxyMask;
    case Missing::TransparencyCopy: break;
  }
  return &instance->transparencyCopy;
}

TEST_P(MissingPreviewBufferTest, CompositionDoesNothingAndReportsMemFull) {
  const MissingCase& c = GetParam();
  PreviewTestHost host;
  host.SetImage(20, 20, 3, plugInModeRGBColor);
  // Without transparency there would be no third buffer to take away.
  host.instance.hasTransparency = 1;
  host.in.Fill(100);
  ASSERT_EQ(host.Stage(), noErr);
  unsigned char** missing = BufferOf(&host.instance, c.buffer);
  // The field is nulled right after, since the host's destructor frees whatever the instance still
  // points to.
  EngineFree(*missing);
  *missing = nullptr;
  // A pattern that is neither black nor the image's 100, so that both clearing and composing would
  // show. One of the two buffers may be the missing one.
  if (host.instance.proxyPixels) std::memset(host.instance.proxyPixels, 0x5A, 4 * 100 * 100);
  if (host.instance.proxyMask) std::memset(host.instance.proxyMask, 0x5A, 100 * 100);
  const std::vector<unsigned char> outBefore = host.out.bytes;

  ComposePreview(&host.instance, c.full, &host.renderer);

  EXPECT_EQ(host.resultWord, memFullErr);
  EXPECT_EQ(host.abortCalls, 0) << "no render without somewhere to show it";
  EXPECT_EQ(host.out.bytes, outBefore);
  if (host.instance.proxyPixels) {
    EXPECT_EQ(host.instance.proxyPixels[0], 0x5A);
  }
  if (host.instance.proxyMask) {
    EXPECT_EQ(host.instance.proxyMask[0], 0x5A);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MissingPreviewBufferTest,
    ::testing::Values(MissingCase{"PixelsPlain", Missing::Pixels, 0},
                      MissingCase{"PixelsFull", Missing::Pixels, 1},
                      MissingCase{"MaskPlain", Missing::Mask, 0},
                      MissingCase{"MaskFull", Missing::Mask, 1},
                      MissingCase{"TransparencyCopyPlain", Missing::TransparencyCopy, 0},
                      MissingCase{"TransparencyCopyFull", Missing::TransparencyCopy, 1}),
    [](const ::testing::TestParamInfo<MissingCase>& info) { return info.param.name; });

// Counts first and expects once, so that a wrong proxy gives one message instead of up to 10000.
void ExpectBlackProxy(const PreviewTestHost& host) {
  int lit = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x)
      lit += host.Pixel(y, x, 0) != 0 || host.Mask(y, x) != 0;
  EXPECT_EQ(lit, 0) << "proxy pixels composed from buffers the host did not deliver";
}

// The host failed the request and left its pointers at stale buffers; reading
// them would show 200.
class UndeliveredImage : public ::testing::TestWithParam<int> {
 protected:
  PreviewTestHost host;
  TestImage stale;

  void SetUp() override {
    host.SetImage(20, 20, 1, plugInModeGrayScale);
    stale.Reset(20, 20, 1, 1);
    stale.Fill(200);
    host.record.inData = stale.bytes.data();
    host.record.outData = stale.bytes.data();
    host.record.inRowBytes = host.record.outRowBytes = stale.rowBytes;
    // The first advanceState call answers -30 and leaves the record's pointers alone, so they
    // still lead to the stale image.
    host.advanceResults = {-30};
  }
};

TEST_P(UndeliveredImage, CompositionLeavesTheProxyBlackWithoutReadingTheHost) {
  EXPECT_EQ(host.Stage(), -30);
  // Has to follow Stage, which allocates these buffers. The pattern proves that the composition
  // blackens the proxy itself: 2 bytes per pixel are there for one plane, as room for transparency
  // is part of the size.
  std::memset(host.instance.proxyPixels, 0x5A, 2 * 100 * 100);
  std::memset(host.instance.proxyMask, 0x5A, 100 * 100);
  ComposePreview(&host.instance, GetParam(), &host.renderer);
  ExpectBlackProxy(host);
  EXPECT_EQ(host.abortCalls, 0) << "no render of undelivered buffers";
  // outData points at the stale image as well, so a render into it would change the 200.
  EXPECT_EQ(stale.Get(10, 10, 0), 200u);
  EXPECT_EQ(host.resultWord, -30) << "the host's failure stays reported";
}

TEST_P(UndeliveredImage, LaterSuccessfulDeliveryComposesAgain) {
  // Replaces the -30 before anything was requested. The successful call repoints the record at
  // host.in, hence 33 below and not the stale 200.
  host.advanceResults = {noErr};
  host.in.Fill(33);
  EXPECT_EQ(host.Stage(), noErr);
  ComposePreview(&host.instance, 0, &host.renderer);
  EXPECT_EQ(host.Pixel(50, 50, 0), 33);
  EXPECT_EQ(host.Mask(50, 50), 1);
}

INSTANTIATE_TEST_SUITE_P(PlainAndFull, UndeliveredImage, ::testing::Values(0, 1));

TEST(UndeliveredMask, CompositionWithAMaskNobodyDeliveredStaysBlack) {
  PreviewTestHost host;
  host.SetImage(20, 20, 1, plugInModeGrayScale);
  host.in.Fill(77);
  host.record.haveMask = 1;
  ASSERT_EQ(host.Stage(), noErr);
  // Taken away after a good staging, so the composition has to notice by itself. The input of 77
  // would light any pixel that was composed.
  host.record.maskData = nullptr;
  ComposePreview(&host.instance, 0, &host.renderer);
  ExpectBlackProxy(host);
}

}  // namespace
