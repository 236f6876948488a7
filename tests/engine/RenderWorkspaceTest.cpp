// A workspace that a stopped render leaves its buffers in gives the next
// render of the same size the same samples as fresh buffers would, and a
// render of another size lets them go before it takes its own.
#include "engine/RenderWorkspace.h"

#include <gtest/gtest.h>

#include <vector>

#include "EngineMemoryCounters.h"
#include "FakeHost.h"
#include "KernelSweep.h"

namespace {

struct Shape {
  int width, height, planes;
  int16 mode;
};

// Rows and columns past 200 so that both passes poll more than once; RGBA so
// that a plane passes through; 16 bits.
const Shape shapes[] = {
    {21, 403, 4, plugInModeRGBColor},
    {230, 9, 1, plugInModeGray16},
};

void Fill(FakeHost& host, int seed) {
  for (int r = 0; r < host.height; ++r)
    for (int c = 0; c < host.width; ++c)
      for (int p = 0; p < host.layout.planes; ++p)
        host.SetIn(r, c, p, (r * 31 + c * 17 + p * 5 + seed) % 251);
}

class KeptWorkspace : public testing::TestWithParam<const LineKernel*> {
 protected:
  void TearDown() override {
    ReleaseRenderWorkspace(&workspace);
    EXPECT_EQ(EngineBlocksLive(), 0);
  }

  std::vector<unsigned char> FreshRender(const Shape& s, int seed, int* allocations, int* polls) {
    FakeHost host(s.width, s.height, s.planes, s.mode);
    host.kernel = GetParam();
    Fill(host, seed);
    FailEngineAllocation(0);
    EXPECT_EQ(host.Render(), RenderDone);
    *allocations = EngineAllocationsRequested();
    *polls = host.abortCalls;
    return host.out;
  }

  RenderWorkspace workspace{};
};

TEST_P(KeptWorkspace, AStoppedRenderKeepsItsBuffersForTheNextOne) {
  for (const Shape& s : shapes) {
    int freshAllocations = 0, polls = 0;
    const std::vector<unsigned char> expected = FreshRender(s, 1, &freshAllocations, &polls);
    for (int stop = 1; stop <= polls; ++stop) {
      SCOPED_TRACE(testing::Message() << s.width << "x" << s.height << " stopped at poll " << stop);
      FakeHost stopped(s.width, s.height, s.planes, s.mode);
      stopped.kernel = GetParam();
      Fill(stopped, 2);
      const std::vector<unsigned char> before = stopped.out;
      stopped.StopAtAbortCall(stop);
      EXPECT_EQ(stopped.Render(&workspace), RenderStopped);
      EXPECT_TRUE(stopped.out == before);
      const int kept = EngineBlocksLive();
      EXPECT_GT(kept, 0);

      // Another image of the same size, on buffers full of the stopped render's floats.
      FakeHost next(s.width, s.height, s.planes, s.mode);
      next.kernel = GetParam();
      Fill(next, 1);
      FailEngineAllocation(0);
      EXPECT_EQ(next.Render(&workspace), RenderDone);
      EXPECT_EQ(EngineAllocationsRequested(), freshAllocations - kept) << "the kept ones are taken";
      EXPECT_TRUE(next.out == expected);
      ReleaseRenderWorkspace(&workspace);
      EXPECT_EQ(EngineBlocksLive(), 0);
    }
  }
}

TEST_P(KeptWorkspace, ARenderOfAnotherSizeFreesThemBeforeItAllocates) {
  FakeHost stopped(40, 300, 3, plugInModeRGBColor);
  stopped.kernel = GetParam();
  Fill(stopped, 0);
  stopped.StopAtAbortCall(4);
  ASSERT_EQ(stopped.Render(&workspace), RenderStopped);
  ASSERT_GT(EngineBlocksLive(), 0);

  // Its first allocation fails: the kept buffers are gone all the same.
  FakeHost other(41, 300, 3, plugInModeRGBColor);
  other.kernel = GetParam();
  Fill(other, 0);
  const std::vector<unsigned char> before = other.out;
  FailEngineAllocation(1);
  EXPECT_EQ(other.Render(&workspace), RenderNoMemory);
  FailEngineAllocation(0);
  EXPECT_TRUE(other.out == before);
  EXPECT_EQ(EngineBlocksLive(), 0);
}

INSTANTIATE_TEST_SUITE_P(Kernels, KeptWorkspace, testing::ValuesIn(AvailableKernels()), KernelName);

// The vector kernels need no transposition: a render holds its float plane,
// the imaginary plane, the colour planes' samples and the plans of one pass,
// and nothing of the size of a plane besides.
class VectorRenderMemory : public testing::TestWithParam<const LineKernel*> {};

TEST_P(VectorRenderMemory, HoldsTwoFloatPlanesAndTheSamplesAtMost) {
  const int w = 600, h = 400, colour = 3;
  FakeHost host(w, h, colour + 1, plugInModeRGBColor);
  host.kernel = GetParam();
  Fill(host, 3);
  ResetEngineBytesPeak();
  ASSERT_EQ(host.Render(), RenderDone);
  const size_t pixels = size_t(w) * h;
  const size_t planeFloats = 2 * pixels * sizeof(float);
  const size_t samples = colour * pixels;
  // The plans of a pass at these lengths (convolutions of 2048 and 1024)
  // take well under half a float plane, which a transposition would need
  // whole.
  EXPECT_LE(EngineBytesPeak(), planeFloats + samples + pixels * sizeof(float) / 2);
  EXPECT_GE(EngineBytesPeak(), planeFloats + samples);
}

INSTANTIATE_TEST_SUITE_P(VectorKernels, VectorRenderMemory, testing::ValuesIn(VectorKernels()),
                         KernelName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(VectorRenderMemory);

}  // namespace
