// The render through the processor's own kernel; KernelAgreementTest holds
// every kernel to the same bits.
#include "engine/render/SpectrumRender.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "EngineMemoryCounters.h"
#include "FakeHost.h"
#include "KernelSweep.h"

namespace {

// Input and expected output are listed row by row, width * height samples each.
struct WorkedExample {
  const char* name;
  int width, height;
  int16 brightness;
  std::vector<int> in, out;
};

std::vector<int> Constant(int count, int value) { return std::vector<int>(count, value); }

// The spectrum of a constant plane: all zero but for the centre. In a 4 x 4 plane the centre is
// row 2, column 2, which is index 10.
std::vector<int> Peak(int count, int at, int value) {
  std::vector<int> samples(count, 0);
  samples[at] = value;
  return samples;
}

TEST(RenderSpectrum, WorkedExamplesInGrayscale) {
  // The spectrum is divided by the number of samples, so a constant plane's centre holds its
  // value: 1 at brightness 1 gives 20. The row {10, 0, 0, 0} has 10 / 4 = 2.5 at each frequency,
  // hence 50. With an odd width the centre falls between two columns: the row of ones gives 1/3 in
  // column 0 (6.67, rounded to 7) and parts adding up to 0.91 in the other two (18.2, rounded to
  // 18).
  static const WorkedExample examples[] = {
      {"constant 128 clamps at the centre", 4, 4, 50, Constant(16, 128), Peak(16, 10, 255)},
      {"constant 1 at brightness 1", 4, 4, 1, Constant(16, 1), Peak(16, 10, 20)},
      {"checkerboard", 2, 2, 1, {0, 255, 255, 0}, {255, 0, 0, 255}},
      {"odd width has no zero column", 3, 2, 1, Constant(6, 1), {0, 0, 0, 7, 18, 18}},
      {"one row gets its row spectrum", 4, 1, 1, {10, 0, 0, 0}, Constant(4, 50)},
      {"one column gets its column spectrum", 1, 4, 1, {10, 0, 0, 0}, Constant(4, 50)},
      {"one column, odd height", 1, 3, 1, Constant(3, 1), {7, 18, 18}},
      {"one sample", 1, 1, 2, {3}, {120}},
      {"one sample clamps", 1, 1, 50, {1}, {255}},
  };
  for (const WorkedExample& e : examples) {
    SCOPED_TRACE(e.name);
    FakeHost host(e.width, e.height, 1, plugInModeGrayScale);
    host.FillPlane(0, e.in);
    host.SetBrightness(e.brightness);
    host.Render();
    EXPECT_EQ(host.status, RenderDone);
    EXPECT_EQ(host.OutPlane(0), e.out);
  }
  EXPECT_EQ(EngineBlocksLive(), 0);
}

TEST(RenderSpectrum, RgbTransformsThreePlanesAndPassesTransparencyThrough) {
  FakeHost host(4, 4, 4, plugInModeRGBColor);
  // Colour planes of 1, 2 and 3 must peak at 20, 40 and 60, so planes that were mixed up would
  // show. The transparency runs from 0 to 17 * 15 = 255, the whole 8-bit range.
  for (int k = 0; k < 16; ++k) {
    host.SetIn(k / 4, k % 4, 0, 1);
    host.SetIn(k / 4, k % 4, 1, 2);
    host.SetIn(k / 4, k % 4, 2, 3);
    host.SetIn(k / 4, k % 4, 3, 17 * k);
  }
  host.SetBrightness(1);
  host.Render();
  EXPECT_EQ(host.status, RenderDone);
  EXPECT_EQ(host.OutPlane(0), Peak(16, 10, 20));
  EXPECT_EQ(host.OutPlane(1), Peak(16, 10, 40));
  EXPECT_EQ(host.OutPlane(2), Peak(16, 10, 60));
  for (int k = 0; k < 16; ++k) EXPECT_EQ(host.Out(k / 4, k % 4, 3), 17 * k) << k;
  // The plane that passes through is reported with the end of the render, so
  // that a host's progress bar reaches its end.
  const std::vector<std::pair<int, int>> progress = {{1, 4}, {2, 4}, {3, 4}, {4, 4}};
  EXPECT_EQ(host.progress, progress);
}

TEST(RenderSpectrum, ReadsTheBrightnessAnewForEveryPlane) {
  FakeHost host(4, 4, 3, plugInModeRGBColor);
  for (int k = 0; k < 16; ++k)
    for (int p = 0; p < 3; ++p) host.SetIn(k / 4, k % 4, p, 1);
  host.SetBrightness(1);
  // The handler runs after each plane and sets the brightness for the next: 2 once the first is
  // done, 3 once the second is. Equal input planes then peak at 20, 40 and 60.
  host.onProgress = [](FakeHost& h, int done) { h.SetBrightness(int16(done + 1)); };
  host.Render();
  EXPECT_EQ(host.OutPlane(0), Peak(16, 10, 20));
  EXPECT_EQ(host.OutPlane(1), Peak(16, 10, 40));
  EXPECT_EQ(host.OutPlane(2), Peak(16, 10, 60));
}

TEST(RenderSpectrum, GrayscaleWithAnExtraPlaneTransformsOnlyTheFirst) {
  FakeHost host(4, 4, 2, plugInModeGrayScale);
  for (int k = 0; k < 16; ++k) {
    host.SetIn(k / 4, k % 4, 0, 128);
    // The values 200 to 215 all differ, so a transform or a shift of this plane could not go
    // unnoticed.
    host.SetIn(k / 4, k % 4, 1, 200 + k);
  }
  host.Render();
  EXPECT_EQ(host.OutPlane(0), Peak(16, 10, 255));
  for (int k = 0; k < 16; ++k) EXPECT_EQ(host.Out(k / 4, k % 4, 1), 200 + k) << k;
  const std::vector<std::pair<int, int>> progress = {{1, 2}, {2, 2}};
  EXPECT_EQ(host.progress, progress);
}

// The centre would be 20 * 20000 = 400000 and is held at 32768. The ceiling applies to the plane
// that passes through as well: 40000 becomes 32768, while 32759 down to 32752 stay as they are.
TEST(RenderSpectrum, SixteenBitSamplesStopAt32768) {
  FakeHost host(4, 4, 2, plugInModeGray16);
  for (int k = 0; k < 16; ++k) {
    host.SetIn(k / 4, k % 4, 0, 20000);
    host.SetIn(k / 4, k % 4, 1, k < 8 ? 40000 : 32767 - k);
  }
  host.SetBrightness(1);
  host.Render();
  EXPECT_EQ(host.OutPlane(0), Peak(16, 10, 32768));
  for (int k = 0; k < 16; ++k) EXPECT_EQ(host.Out(k / 4, k % 4, 1), k < 8 ? 32768 : 32767 - k);
}

// 20 * 7 * 3 = 420, a value that 8 bits could not hold.
TEST(RenderSpectrum, SixteenBitSpectrumKeepsItsPrecision) {
  FakeHost host(4, 4, 1, plugInModeGray16);
  host.FillPlane(0, Constant(16, 3));
  host.SetBrightness(7);
  host.Render();
  EXPECT_EQ(host.OutPlane(0), Peak(16, 10, 420));
}

// Only the first plane is transformed in this mode. Of the rest, those at index 8 and 9 have no
// buffer, yet they are to be treated like planes 1 to 7: 40000 is cut to 32768, and 8005 (plane 8,
// sample 5) is kept.
TEST(RenderSpectrum, PlanesBeyondTheEighthPassThroughWithTheCeiling) {
  FakeHost host(3, 2, 10, plugInModeGray16);
  for (int k = 0; k < 6; ++k) {
    host.SetIn(k / 3, k % 3, 0, 1000);
    for (int p = 1; p < 10; ++p) host.SetIn(k / 3, k % 3, p, p % 2 ? 40000 : 1000 * p + k);
  }
  host.Render();
  EXPECT_EQ(host.status, RenderDone);
  for (int k = 0; k < 6; ++k)
    for (int p = 1; p < 10; ++p)
      EXPECT_EQ(host.Out(k / 3, k % 3, p), p % 2 ? 32768 : 1000 * p + k) << p << " " << k;
}

// Each of the first eight planes is {2, 1, 1, 1}: its mean of 1.25 gives 20 * 10 * 1.25 = 250 at
// the centre, the last sample of a 2 x 2 plane, and the other frequencies have 0.25, hence 50. The
// ninth has no buffer and passes through, but it still counts in the progress.
TEST(RenderSpectrum, EveryPlaneOfAnUnlistedModeIsTransformed) {
  FakeHost host(2, 2, 9, plugInModeMultichannel);
  for (int k = 0; k < 4; ++k)
    for (int p = 0; p < 9; ++p) host.SetIn(k / 2, k % 2, p, p == 8 ? 77 : 1 + (k == 0));
  host.SetBrightness(10);
  host.Render();
  for (int p = 0; p < 8; ++p) EXPECT_EQ(host.OutPlane(p), std::vector<int>({50, 50, 50, 250})) << p;
  EXPECT_EQ(host.OutPlane(8), Constant(4, 77));
  EXPECT_EQ(host.progress.size(), 9u);
  EXPECT_EQ(host.progress[7], std::make_pair(8, 9));
  EXPECT_EQ(host.progress.back(), std::make_pair(9, 9));
}

// A scripted brightness can be anything in 16 bits. Below 1 every magnitude
// is zero or negative, and a negative one is clamped to 0, in the vector
// kernels' conversion (rows of 64, four and eight samples at a time) as in
// the scalar tail.
TEST(RenderSpectrum, BrightnessOfZeroOrBelowGivesBlack) {
  struct Case {
    int width, height;
    int16 mode;
    int sample;
  };
  // Neither 67 nor 67 * 5 = 335 is a multiple of four or eight, so the last case leaves a
  // remainder however the samples are grouped.
  static const Case cases[] = {
      {3, 3, plugInModeGrayScale, 200},
      {64, 64, plugInModeGrayScale, 255},
      {64, 64, plugInModeGray16, 32768},
      {67, 5, plugInModeGray16, 30000},
  };
  for (const LineKernel* kernel : AvailableKernels())
    for (const Case& c : cases)
      for (int brightness : {0, -1, -50, -32768}) {
        FakeHost host(c.width, c.height, 1, c.mode);
        host.kernel = kernel;
        // A pattern rather than a constant, so that frequencies other than the centre are also
        // nonzero before the brightness is applied.
        for (int r = 0; r < c.height; ++r)
          for (int col = 0; col < c.width; ++col) host.SetIn(r, col, 0, (r + col) % 3 ? c.sample : 0);
        host.SetBrightness(brightness);
        host.Render();
        EXPECT_EQ(host.status, RenderDone);
        EXPECT_EQ(host.OutPlane(0), Constant(c.width * c.height, 0))
            << kernel->name << " " << c.width << "x" << c.height << " brightness " << brightness;
      }
}

// The frequencies are about 32768 / 4 = 8192, and 20 * 32767 times that is some 5.4 thousand
// million, more than a 32-bit int holds. The clamp therefore has to come before any conversion to
// such an int.
TEST(RenderSpectrum, LargestBrightnessClampsWithoutOverflow) {
  FakeHost host(2, 2, 1, plugInModeGray16);
  host.FillPlane(0, {32768, 0, 0, 5});
  host.SetBrightness(32767);
  host.Render();
  EXPECT_EQ(host.OutPlane(0), Constant(4, 32768));
}

TEST(RenderSpectrum, RendersOnlyTheWorkRectAtItsPlace) {
  FakeHost host(7, 6, 3, plugInModeRGBColor);
  // Samples outside the area are 99, so reading even one of them would disturb the flat spectrum
  // expected inside.
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 7; ++c)
      for (int p = 0; p < 3; ++p) host.SetIn(r, c, p, r >= 1 && r < 5 && c >= 2 && c < 6 ? 1 : 99);
  host.SetArea(1, 2, 5, 6);
  host.SetBrightness(1);
  host.Render();
  for (int r = 0; r < 6; ++r) {
    for (int c = 0; c < 7; ++c) {
      const bool inside = r >= 1 && r < 5 && c >= 2 && c < 6;
      for (int p = 0; p < 3; ++p) {
        // The peak sits at the centre of the area, not of the image: row 1 + 2 = 3, column 2 + 2 =
        // 4. Outside, the output keeps the 0xA5 it held before.
        const int expected = !inside ? 0xA5 : (r == 3 && c == 4 ? 20 : 0);
        EXPECT_EQ(host.Out(r, c, p), expected) << r << " " << c << " " << p;
      }
    }
  }
  for (int r = 0; r < 6; ++r) {
    // The last three bytes of a row belong to no pixel and must keep their fill.
    const size_t rowEnd = size_t(r + 1) * size_t(host.layout.outRowBytes);
    for (size_t at = rowEnd - 3; at < rowEnd; ++at) EXPECT_EQ(host.out[at], 0xA5) << "padding " << r;
  }
}

TEST(RenderSpectrum, AnEmptyAreaWritesNothingAndPollsNothing) {
  // In the order top, left, bottom, right: no width, no height, and both negative. The last has -1
  // rows and -2 columns, whose product is a positive 2, so each side has to be tested by itself.
  for (const Rect& area : {Rect{0, 2, 4, 2}, Rect{3, 0, 3, 4}, Rect{2, 3, 1, 1}}) {
    FakeHost host(4, 4, 3, plugInModeRGBColor);
    host.SetArea(area.top, area.left, area.bottom, area.right);
    const std::vector<unsigned char> before = host.out;
    host.Render();
    EXPECT_EQ(host.status, RenderDone);
    EXPECT_EQ(host.out, before);
    EXPECT_TRUE(host.progress.empty());
    EXPECT_EQ(host.abortCalls, 0);
  }
}

TEST(RenderSpectrum, MissingBuffersAreRefusedUntouched) {
  FakeHost host(4, 4, 1, plugInModeGrayScale);
  host.layout.inData = nullptr;
  const std::vector<unsigned char> before = host.out;
  host.Render();
  EXPECT_EQ(host.status, RenderRefused);
  EXPECT_EQ(host.out, before);

  // With no output there is nothing to compare, so the status alone is checked.
  FakeHost noOutput(4, 4, 1, plugInModeGrayScale);
  noOutput.layout.outData = nullptr;
  noOutput.Render();
  EXPECT_EQ(noOutput.status, RenderRefused);
  EXPECT_EQ(EngineBlocksLive(), 0);
}

TEST(RenderSpectrum, ColourPlanesBeyondTheBuffersOrThePlanesAreNotTransformed) {
  // A layout asking for more colour planes than it has, or than the render
  // has buffers for, transforms what there is.
  FakeHost host(2, 2, 2, plugInModeGrayScale);
  host.FillPlane(0, Constant(4, 1));
  host.FillPlane(1, Constant(4, 1));
  // Set behind the constructor's back, since the mode alone would ask for one colour plane. Both
  // planes must then show the 20 of a constant 1 at their centre, the last sample.
  host.layout.colourPlanes = 5;
  host.SetBrightness(1);
  host.Render();
  EXPECT_EQ(host.status, RenderDone);
  EXPECT_EQ(host.OutPlane(0), std::vector<int>({0, 0, 0, 20}));
  EXPECT_EQ(host.OutPlane(1), std::vector<int>({0, 0, 0, 20}));
  EXPECT_EQ(host.progress.back(), std::make_pair(2, 2));
}

}  // namespace
