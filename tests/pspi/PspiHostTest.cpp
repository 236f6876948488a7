// The plug-in under a host that behaves as GIMP's pspi does: ordinary runs,
// repeats with the last values in one process and in the next one, and the
// dialog's gray previews drawn by pspi's displayPixels.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "HostProcess.h"
#include "PspiHost.h"
#include "RenderReference.h"
#include "api/InstanceData.h"

namespace {

std::string PluginBesideProgram() { return TestProgramFolder() + "Spectravelle.8bf"; }

std::string ProgramPath() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  return path;
}

PspiImage Image(int16 mode, bool alpha, int width, int height) {
  PspiImage image;
  image.width = width;
  image.height = height;
  image.imageMode = mode;
  image.colourPlanes = mode == plugInModeGrayScale ? 1 : 3;
  image.alpha = alpha;
  const int planes = image.Planes();
  image.pixels.resize(size_t(width) * height * planes);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int p = 0; p < planes; ++p)
        image.pixels[(size_t(y) * width + x) * planes + p] =
            static_cast<uint8_t>(p == image.colourPlanes ? 40 + (x * 13 + y) % 200 : (x * 7 + y * 3 + p * 50) % 256);
  return image;
}

// The image as the filter at this brightness leaves it: the selection
// rendered by the engine, alpha and everything outside it as they were.
PspiImage Filtered(const PspiImage& original, Rect s, int16 brightness) {
  const int planes = original.Planes();
  const int w = s.right - s.left, h = s.bottom - s.top;
  std::vector<uint8_t> area(size_t(w) * h * planes);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w * planes; ++x)
      area[size_t(y) * w * planes + x] = original.pixels[(size_t(s.top + y) * original.width + s.left) * planes + x];
  const std::vector<uint8_t> rendered = ReferenceSpectrum(area, w, h, planes, original.imageMode, brightness);
  PspiImage result = original;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w * planes; ++x)
      result.pixels[(size_t(s.top + y) * original.width + s.left) * planes + x] = rendered[size_t(y) * w * planes + x];
  return result;
}

const Rect inner{3, 5, 19, 26};  // of a 32 x 24 image

}  // namespace

TEST(PspiHost, OrdinaryRunsAreRight) {
  const struct {
    const char* what;
    int16 mode;
    bool alpha;
    Rect selection;
  } cases[] = {
      {"gray", plugInModeGrayScale, false, Rect{0, 0, 24, 32}},
      {"gray with alpha", plugInModeGrayScale, true, inner},
      {"RGB", plugInModeRGBColor, false, inner},
      {"RGB with alpha", plugInModeRGBColor, true, Rect{0, 0, 24, 32}},
  };
  PspiHost host(PluginBesideProgram());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const PspiImage original = Image(c.mode, c.alpha, 32, 24);
    PspiImage image = original;
    ASSERT_EQ(host.Run(image, c.selection, false), 0);
    EXPECT_EQ(image.pixels, Filtered(original, c.selection, DefaultBrightness).pixels);
    EXPECT_TRUE(host.buffersMoved);
  }
  EXPECT_EQ(host.loads, 4);
  EXPECT_EQ(host.frees, 4);
  EXPECT_TRUE(host.unloaded);
}

// A repeat comes to a new load of the module, with the data slot of the
// last one and the parameter handle rebuilt from its bytes.
TEST(PspiHost, RepeatsWithTheLastValuesGiveTheFirstRunsImage) {
  PspiHost host(PluginBesideProgram());
  const PspiImage original = Image(plugInModeRGBColor, false, 32, 24);
  PspiImage first = original;
  ASSERT_EQ(host.Run(first, inner, true, "80"), 0);
  ASSERT_FALSE(host.drawings.empty()) << "the dialog drew its preview";
  EXPECT_TRUE(host.unloaded);
  const PspiImage expected = Filtered(original, inner, 80);
  ASSERT_EQ(first.pixels, expected.pixels);
  ASSERT_NE(expected.pixels, Filtered(original, inner, DefaultBrightness).pixels);
  EXPECT_EQ(host.memory.parameters.size(), sizeof(Parameters)) << "the block is the suite's handle";
  for (int repeat = 0; repeat < 3; ++repeat) {
    PspiImage again = original;
    const intptr_t slot = host.memory.slot;
    ASSERT_EQ(host.Run(again, inner, false), 0) << repeat;
    EXPECT_EQ(again.pixels, first.pixels) << repeat;
    EXPECT_NE(host.memory.slot, slot) << "an instance of the last load is not this load's";
  }
}

// Without a handle suite the block is in the plug-in's own format, whose
// bytes hold an address: a repeat starts from the default, safely.
TEST(PspiHost, WithoutAHandleSuiteARepeatStartsFromTheDefault) {
  PspiHost host(PluginBesideProgram());
  host.handleSuite = false;
  const PspiImage original = Image(plugInModeGrayScale, false, 32, 24);
  PspiImage first = original;
  ASSERT_EQ(host.Run(first, inner, true, "80"), 0);
  ASSERT_EQ(first.pixels, Filtered(original, inner, 80).pixels);
  PspiImage again = original;
  ASSERT_EQ(host.Run(again, inner, false), 0);
  EXPECT_EQ(again.pixels, Filtered(original, inner, DefaultBrightness).pixels);
}

// pspi hands the data slot and the last values to the module that the next
// GIMP plug-in process loads.
TEST(PspiHost, ARepeatInTheNextProcessGivesTheFirstRunsImage) {
  const std::string folder = FreshFolder("pspi-next-process");
  PspiHost host(PluginBesideProgram());
  PspiImage first = Image(plugInModeRGBColor, true, 32, 24);
  ASSERT_EQ(host.Run(first, inner, true, "80"), 0);
  ASSERT_TRUE(host.memory.Save(folder + "memory.txt"));
  SetEnvironmentVariableA("PSPI_MEMORY", (folder + "memory.txt").c_str());
  const ProcessOutcome next =
      RunProcess(ProgramPath(), "--gtest_filter=PspiNextProcess.RepeatsTheFirstProcesssRun");
  SetEnvironmentVariableA("PSPI_MEMORY", nullptr);
  EXPECT_EQ(next.exitCode, 0u) << next.output;
  EXPECT_NE(next.output.find("[  PASSED  ] 1 test"), std::string::npos) << next.output;
}

// Run by the test above in a process of its own; skipped otherwise.
TEST(PspiNextProcess, RepeatsTheFirstProcesssRun) {
  const char* path = std::getenv("PSPI_MEMORY");
  if (path == nullptr) GTEST_SKIP() << "run from ARepeatInTheNextProcessGivesTheFirstRunsImage";
  PspiHost host(PluginBesideProgram());
  const PspiImage original = Image(plugInModeRGBColor, true, 32, 24);
  // A run of this process first: the address that the last process left in
  // the slot may then hold this process's first instance, which is not the
  // next load's either, rather than the next load's own.
  PspiImage other = original;
  ASSERT_EQ(host.Run(other, inner, false), 0);
  ASSERT_TRUE(host.memory.Load(path));
  const intptr_t stale = host.memory.slot;
  ASSERT_NE(stale, 0);
  // Where nothing lies at that address here, a page of this test's own goes
  // there, which nothing but a plug-in reading the slot would write.
  void* page = VirtualAlloc(reinterpret_cast<void*>(stale), sizeof(InstanceData), MEM_RESERVE | MEM_COMMIT,
                            PAGE_READWRITE);
  const std::vector<char> pattern(sizeof(InstanceData), char(0xA5));
  auto* at = reinterpret_cast<char*>(stale);
  if (page != nullptr) std::memcpy(at, pattern.data(), pattern.size());
  PspiImage again = original;
  ASSERT_EQ(host.Run(again, inner, false), 0);
  EXPECT_EQ(again.pixels, Filtered(original, inner, 80).pixels);
  EXPECT_NE(host.memory.slot, stale) << "a new instance in the slot";
  if (page != nullptr) {
    EXPECT_EQ(std::vector<char>(at, at + pattern.size()), pattern) << "nothing is written through the old slot";
    VirtualFree(page, 0, MEM_RELEASE);
  }
}

// A uniform image: its plain preview is all white and its spectrum black
// but for white at the centre, so pspi's faults in gray maps (white shown
// as #000034, the transparency bytes drawn as pixels) show in any drawing.
TEST(PspiHost, GrayPreviewsAreDrawnRight) {
  for (bool alpha : {false, true}) {
    SCOPED_TRACE(alpha ? "gray with alpha" : "gray");
    PspiHost host(PluginBesideProgram());
    PspiImage image = Image(plugInModeGrayScale, alpha, 32, 24);
    for (size_t i = 0; i < image.pixels.size(); ++i)
      image.pixels[i] = alpha && i % 2 == 1 ? 200 : 255;
    ASSERT_EQ(host.Run(image, Rect{0, 0, 24, 32}, true), 0);
    ASSERT_FALSE(host.drawings.empty());
    bool white = false;
    for (const std::vector<uint32_t>& drawing : host.drawings)
      for (uint32_t pixel : drawing) {
        ASSERT_TRUE(pixel == 0 || pixel == 0xFFFFFF) << std::hex << pixel;
        white = white || pixel == 0xFFFFFF;
      }
    EXPECT_TRUE(white);
  }
}
