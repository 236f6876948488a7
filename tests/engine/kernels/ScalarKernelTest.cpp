// The scalar kernel's render, which transforms each plane in place, gives
// the samples of the reference's whole-plane steps, bit for bit.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "EngineMemoryCounters.h"
#include "FakeHost.h"
#include "engine/reference/ScalarSteps.h"

namespace {

// One image to render: its size, its number of planes and its host mode.
struct Shape {
  int w, h, planes;
  int16 mode;
};

// The same seed and shape give the same samples, which is how two hosts get equal input. The
// 16-bit range runs to 39999, past the ceiling of 32768, so clamping is exercised too.
void FillRandom(FakeHost& host, unsigned seed) {
  std::mt19937 random(seed);
  const int top = host.bytesPerSample == 1 ? 256 : 40000;
  for (int r = 0; r < host.height; ++r)
    for (int c = 0; c < host.width; ++c)
      for (int p = 0; p < host.layout.planes; ++p) host.SetIn(r, c, p, int(random() % top));
}

// The reference's steps over the host's whole area, written to its out image.
void RenderByReference(FakeHost& host) {
  const SampleLayout& layout = host.layout;
  // Planes past the buffers are not read here, so the two loops below stop at whichever count is
  // smaller.
  const int buffers = layout.planes < MaxPlaneBuffers ? layout.planes : MaxPlaneBuffers;
  const size_t count = size_t(layout.width) * size_t(layout.height);
  std::vector<std::vector<float>> planes(buffers, std::vector<float>(count));
  std::vector<float> imaginary(count);
  float* pointers[MaxPlaneBuffers];
  for (int p = 0; p < buffers; ++p) pointers[p] = planes[p].data();
  ReadPlanes(layout, pointers, buffers);
  const RenderHooks hooks = host.Hooks();
  for (int p = 0; p < layout.colourPlanes && p < buffers; ++p)
    ASSERT_EQ(TransformColourPlane(hooks, layout.width, layout.height, pointers[p],
                                   imaginary.data()),
              RenderDone);
  WritePlanes(layout, pointers, buffers);
}

TEST(ScalarKernel, RendersTheSamplesOfTheReferenceSteps) {
  // Besides plain sizes: a single column, a single row, and ten planes, more than there are
  // buffers for.
  const Shape shapes[] = {
      {203, 407, 4, plugInModeRGBColor}, {300, 211, 1, plugInModeGray16},
      {17, 2, 3, plugInModeRGB48},       {1, 12, 1, plugInModeGrayScale},
      {9, 1, 3, plugInModeRGBColor},     {7, 5, 10, plugInModeGray16},
  };
  for (const Shape& s : shapes) {
    const std::string shape = std::to_string(s.w) + "x" + std::to_string(s.h);
    FakeHost rendered(s.w, s.h, s.planes, s.mode), expected(s.w, s.h, s.planes, s.mode);
    // Both hosts get one seed, for 203 x 407 the number 203 * 31 + 407 = 6700.
    FillRandom(rendered, unsigned(s.w * 31 + s.h));
    FillRandom(expected, unsigned(s.w * 31 + s.h));
    rendered.SetBrightness(30);
    expected.SetBrightness(30);
    rendered.kernel = &ScalarLineKernel();
    ASSERT_EQ(rendered.Render(), RenderDone) << shape;
    RenderByReference(expected);
    // The whole output buffers are compared, so bytes written outside the samples would show as
    // well.
    EXPECT_TRUE(rendered.out == expected.out) << shape;
  }
  EXPECT_EQ(EngineBlocksLive(), 0);
}

}  // namespace
