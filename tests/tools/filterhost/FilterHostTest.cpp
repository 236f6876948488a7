// filterhost end to end: PNG files in, the plug-in run as a host runs it,
// PNG files out, compared with the engine's own result.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "FilterHostExpected.h"
#include "HostProcess.h"
#include "TestImages.h"

namespace {

// One run of the host. The name also names the temporary folder, and brightness is the value that
// both the recorded descriptor and the expected image must show, so it has to agree with any
// --brightness in extra.
struct Case {
  const char* name;
  int colour;
  bool alpha;
  int depth;
  int width, height;
  const char* rect;  // --rect value, or null for the whole image
  bool mask;
  const char* host;  // the executable's name
  const char* extra; // further options
  int16 brightness;
};

// Rows without --brightness expect 50. The sizes are small and mostly uneven, so that a mix-up of
// width and height or of row lengths shows in the samples.
const Case cases[] = {
    {"gray8", 1, false, 8, 32, 24, nullptr, false, "filterhost.exe", "", 50},
    {"gray16", 1, false, 16, 20, 13, nullptr, false, "filterhost.exe", "", 50},
    {"rgb8", 3, false, 8, 17, 9, nullptr, false, "filterhost.exe", "", 50},
    {"rgb16", 3, false, 16, 16, 16, nullptr, false, "filterhost.exe", "", 50},
    {"gray8_alpha", 1, true, 8, 12, 10, nullptr, false, "filterhost.exe", "", 50},
    {"rgb16_alpha", 3, true, 16, 11, 7, nullptr, false, "filterhost.exe", "", 50},
    {"rgb8_alpha_rect", 3, true, 8, 15, 11, "2,3,9,12", false, "filterhost.exe", "", 50},
    {"gray16_mask", 1, false, 16, 14, 12, nullptr, true, "filterhost.exe", "", 50},
    {"rgb8_rect_mask", 3, false, 8, 18, 10, "1,2,8,15", true, "filterhost.exe", "", 50},
    {"one_pixel", 1, false, 8, 1, 1, nullptr, false, "filterhost.exe", "", 50},
    {"brightness", 3, true, 8, 9, 9, nullptr, false, "filterhost.exe", "--brightness 80", 80},
    {"no_handle_suite", 3, true, 8, 10, 6, "1,1,5,9", false, "filterhost.exe",
     "--no-handle-suite --brightness 20", 20},
    {"fireworks", 3, false, 8, 13, 8, "0,2,8,11", false, "Fireworks.exe", "", 50},
    {"fireworks_no_suite", 1, false, 16, 9, 7, nullptr, false, "Fireworks.exe",
     "--no-handle-suite", 50},
    {"premiere", 1, true, 16, 10, 10, "3,0,9,10", false, "premiere.exe", "--brightness 65", 65},
};

// The order is top, left, bottom, right, with bottom and right exclusive: 2,3,9,12 covers rows 2
// to 8 and columns 3 to 11, 63 pixels. The scan relies on all four numbers being there, as they
// are in each row of the table.
Rect ParseRect(const char* text, const Image& image) {
  if (text == nullptr) return Rect{0, 0, int16(image.height), int16(image.width)};
  int t, l, b, r;
  std::sscanf(text, "%d,%d,%d,%d", &t, &l, &b, &r);
  return Rect{int16(t), int16(l), int16(b), int16(r)};
}

// Keeps a path with spaces as one argument. It is meant for files: a folder's closing backslash
// would escape the quote after it.
std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

class FilterHostRun : public testing::Test {
 protected:
  // The plug-in lies beside the test program and the hosts in a folder below it; TestProgramFolder
  // already ends in a backslash.
  std::string plugin = TestProgramFolder() + "Spectravelle.8bf";
  std::string HostPath(const char* name) { return TestProgramFolder() + "hosts\\" + name; }
  // A failed ASSERT leaves just this helper. The failure is recorded, but the calling test goes on
  // with its next line.
  void WriteImage(const std::string& path, const Image& image) {
    std::string error;
    ASSERT_TRUE(WritePng(path, image, error)) << error;
  }
};

}  // namespace

TEST_F(FilterHostRun, ColourPlanesMatchTheEngineAndTheRestIsUnchanged) {
  // The seed moves on with every image, so a mask never repeats its source's noise, and the fixed
  // start gives the same images on each run.
  uint32_t seed = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string folder = FreshFolder(c.name);
    Image source = NoiseImage(c.width, c.height, c.colour, c.alpha, c.depth, seed++);
    WriteImage(folder + "in.png", source);
    Image mask;
    std::string args = c.extra;
    if (c.mask) {
      mask = NoiseImage(c.width, c.height, 1, false, 8, seed++);
      // Puts full and zero coverage among the partial values of the noise. The second loop wins
      // where both hit: sample 15 is first set to 255 and ends as 0.
      for (size_t i = 0; i < mask.samples.size(); i += 5) mask.samples[i] = 255;
      for (size_t i = 1; i < mask.samples.size(); i += 7) mask.samples[i] = 0;
      WriteImage(folder + "mask.png", mask);
      args += " --mask " + Quoted(folder + "mask.png");
    }
    // Each part added to args brings its own leading space, since extra may be empty.
    if (c.rect != nullptr) args += std::string(" --rect ") + c.rect;
    args += " --quiet " + Quoted(plugin) + " " + Quoted(folder + "in.png") + " " + Quoted(folder + "out.png");
    ProcessOutcome run = RunProcess(HostPath(c.host), args);
    ASSERT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_EQ(run.output.find("warning"), std::string::npos) << run.output;
    // The descriptor is checked even when no --brightness was given, so the default must be
    // recorded too.
    EXPECT_NE(run.output.find("recorded descriptor: Amnt (long) = " + std::to_string(c.brightness)),
              std::string::npos) << run.output;
    Image output;
    std::string error;
    ASSERT_TRUE(ReadImage(folder + "out.png", output, error)) << error;
    // Shape and depth come first, so that a wrong format is reported as such and not as a long
    // difference of samples.
    ASSERT_EQ(output.width, c.width);
    ASSERT_EQ(output.Planes(), source.Planes());
    ASSERT_EQ(output.bitDepth, c.depth);
    // The expected image is computed in this process from the source in memory, with the same
    // rectangle, mask and brightness as the host was given.
    Image expected = ExpectedResult(source, ParseRect(c.rect, source), c.mask ? &mask : nullptr, c.brightness);
    EXPECT_EQ(output.samples, expected.samples);
    // Equal samples alone would also pass if both sides did nothing, so the output must differ
    // from the source as well. The one-pixel case is exempt.
    if (c.width > 1) {
      EXPECT_NE(output.samples, source.samples) << "the filter changed nothing";
    }
  }
}

// The second run must start from the first run's pixels and still hold its brightness, which is
// given once on the command line.
TEST_F(FilterHostRun, RepeatedRunsKeepTheParameterBlock) {
  std::string folder = FreshFolder("repeat");
  Image source = NoiseImage(12, 9, 1, false, 8, 77);
  WriteImage(folder + "in.png", source);
  ProcessOutcome run = RunProcess(HostPath("filterhost.exe"),
                                  "--quiet --repeat 2 --brightness 30 " + Quoted(plugin) + " " +
                                      Quoted(folder + "in.png") + " " + Quoted(folder + "out.png"));
  ASSERT_EQ(run.exitCode, 0u) << run.output;
  EXPECT_NE(run.output.find("run 2: recorded descriptor: Amnt (long) = 30"), std::string::npos) << run.output;
  // Height comes before width here: bottom 9, right 12.
  Rect all{0, 0, 9, 12};
  Image twice = ExpectedResult(ExpectedResult(source, all, nullptr, 30), all, nullptr, 30);
  Image output;
  std::string error;
  ASSERT_TRUE(ReadImage(folder + "out.png", output, error)) << error;
  EXPECT_EQ(output.samples, twice.samples);
}

TEST_F(FilterHostRun, AnEmptyRectangleLeavesTheImageAsItWas) {
  std::string folder = FreshFolder("empty_rect");
  Image source = NoiseImage(8, 8, 3, false, 8, 5);
  WriteImage(folder + "in.png", source);
  // Top and bottom are both 3, so the rectangle has no rows. That is no error: the host ends with
  // 0 and still writes the output.
  ProcessOutcome run = RunProcess(HostPath("filterhost.exe"), "--quiet --rect 3,2,3,7 " + Quoted(plugin) +
                                      " " + Quoted(folder + "in.png") + " " + Quoted(folder + "out.png"));
  ASSERT_EQ(run.exitCode, 0u) << run.output;
  Image output;
  std::string error;
  ASSERT_TRUE(ReadImage(folder + "out.png", output, error)) << error;
  EXPECT_EQ(output.samples, source.samples);
}
