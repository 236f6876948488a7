// A workspace that a stopped render leaves its buffers (and its workers) in
// gives the next render of the same size the same samples as fresh buffers
// would, a render of another size lets the buffers go before it takes its
// own, and the workers stay until the workspace is released.
#include "engine/render/RenderWorkspace.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "EngineMemoryCounters.h"
#include "EngineThreadCounters.h"
#include "FakeHost.h"
#include "KernelSweep.h"
#include "engine/threads/WorkerPool.h"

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

// Every kernel with one thread, the vector kernels with several too.
std::vector<KernelThreads> KernelsWithOneAndFourThreads() {
  std::vector<KernelThreads> pairs;
  for (const LineKernel* kernel : AvailableKernels()) pairs.push_back({kernel, 1});
  for (const LineKernel* kernel : VectorKernels()) pairs.push_back({kernel, 4});
  return pairs;
}

class KeptWorkspace : public testing::TestWithParam<KernelThreads> {
 protected:
  void TearDown() override {
    ReleaseRenderWorkspace(&workspace);
    EXPECT_EQ(EngineBlocksLive(), 0);
    EXPECT_EQ(EngineThreadsRunning(), 0);
  }

  void Use(FakeHost& host) {
    host.kernel = GetParam().kernel;
    host.threads = GetParam().threads;
  }

  std::vector<unsigned char> FreshRender(const Shape& s, int seed, int* allocations, int* polls) {
    FakeHost host(s.width, s.height, s.planes, s.mode);
    Use(host);
    Fill(host, seed);
    FailEngineAllocation(0);
    EXPECT_EQ(host.Render(), RenderDone);
    *allocations = EngineAllocationsRequested();
    *polls = host.abortCalls;
    return host.out;
  }

  // As the dialog keeps it.
  RenderWorkspace workspace{};
};

TEST_P(KeptWorkspace, AStoppedRenderKeepsItsBuffersForTheNextOne) {
  for (const Shape& s : shapes) {
    int freshAllocations = 0, polls = 0;
    const std::vector<unsigned char> expected = FreshRender(s, 1, &freshAllocations, &polls);
    for (int stop = 1; stop <= polls; ++stop) {
      SCOPED_TRACE(testing::Message() << s.width << "x" << s.height << " stopped at poll " << stop);
      FakeHost stopped(s.width, s.height, s.planes, s.mode);
      Use(stopped);
      Fill(stopped, 2);
      const std::vector<unsigned char> before = stopped.out;
      stopped.StopAtAbortCall(stop);
      EXPECT_EQ(stopped.Render(&workspace), RenderStopped);
      EXPECT_TRUE(stopped.out == before);
      const int kept = EngineBlocksLive();
      EXPECT_GT(kept, 0);

      // Another image of the same size, on buffers full of the stopped render's floats.
      FakeHost next(s.width, s.height, s.planes, s.mode);
      Use(next);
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
  Use(stopped);
  Fill(stopped, 0);
  stopped.StopAtAbortCall(4);
  ASSERT_EQ(stopped.Render(&workspace), RenderStopped);
  ASSERT_GT(EngineBlocksLive(), 0);

  // Its first allocation fails: the kept buffers are gone all the same.
  FakeHost other(41, 300, 3, plugInModeRGBColor);
  Use(other);
  Fill(other, 0);
  const std::vector<unsigned char> before = other.out;
  FailEngineAllocation(1);
  EXPECT_EQ(other.Render(&workspace), RenderNoMemory);
  FailEngineAllocation(0);
  EXPECT_TRUE(other.out == before);
  // What may stay is the workers, idle: the pool and the record of its
  // workers.
  const bool pooled = workspace.pool != nullptr;
  EXPECT_EQ(pooled, GetParam().threads > 1 && GetParam().kernel->transformGroup != nullptr);
  EXPECT_EQ(EngineBlocksLive(), pooled ? 2 : 0);
  ReleaseRenderWorkspace(&workspace);
  EXPECT_EQ(EngineBlocksLive(), 0);
  EXPECT_EQ(EngineThreadsRunning(), 0);
}

TEST_P(KeptWorkspace, ItsWorkersServeEveryRenderUntilItIsReleased) {
  if (GetParam().threads == 1 || GetParam().kernel->transformGroup == nullptr)
    GTEST_SKIP() << "one thread has no workers";
  RefuseEngineThreadsFrom(0);
  int starts = 0;
  for (int render = 0; render < 3; ++render) {
    FakeHost host(40, 300, 3, plugInModeRGBColor);
    Use(host);
    Fill(host, render);
    ASSERT_EQ(host.Render(&workspace), RenderDone);
    if (render > 0) continue;
    ASSERT_NE(workspace.pool, nullptr);
    starts = EngineThreadStartsRequested();
    EXPECT_EQ(starts, GetParam().threads - 1);
  }
  EXPECT_EQ(EngineThreadStartsRequested(), starts) << "no render after the first starts a thread";
  ReleaseRenderWorkspace(&workspace);
  EXPECT_EQ(EngineThreadsRunning(), 0);
}

// A caller that renders once (the continue selector) releases its workspace
// right after the render, which ends the workers; a render with a fresh
// workspace asks for its own.
TEST(OneOffWorkspace, TheReleaseEndsTheWorkersOfEachRender) {
  if (VectorKernels().empty()) GTEST_SKIP() << "the scalar steps have no workers";
  RefuseEngineThreadsFrom(0);
  const Shape s{40, 300, 3, plugInModeRGBColor};
  std::vector<unsigned char> first;
  for (int render = 0; render < 2; ++render) {
    const int startsBefore = EngineThreadStartsRequested();
    RenderWorkspace workspace{};
    FakeHost host(s.width, s.height, s.planes, s.mode);
    host.kernel = VectorKernels().back();
    host.threads = 4;
    Fill(host, 7);
    ASSERT_EQ(host.Render(&workspace), RenderDone);
    if (render == 0) first = host.out;
    EXPECT_TRUE(host.out == first);
    EXPECT_EQ(EngineThreadStartsRequested(), startsBefore + 3) << "each render asks for its own";
    EXPECT_EQ(EngineThreadsRunning(), 3);
    ReleaseRenderWorkspace(&workspace);
    EXPECT_EQ(EngineThreadsRunning(), 0) << "the release ends them";
    EXPECT_EQ(EngineBlocksLive(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Kernels, KeptWorkspace, testing::ValuesIn(KernelsWithOneAndFourThreads()),
                         KernelThreadsName);

// The vector kernels need no transposition: a render holds its float plane,
// the imaginary plane, the colour planes' samples and the plans of its rows
// and columns, and nothing of the size of a plane besides.
class VectorRenderMemory : public testing::TestWithParam<const LineKernel*> {
 protected:
  static constexpr int w = 600, h = 400, colour = 3;
  size_t PeakOfRender(int threads) {
    FakeHost host(w, h, colour + 1, plugInModeRGBColor);
    host.kernel = GetParam();
    host.threads = threads;
    Fill(host, 3);
    ResetEngineBytesPeak();
    EXPECT_EQ(host.Render(), RenderDone);
    return EngineBytesPeak();
  }
};

TEST_P(VectorRenderMemory, HoldsTwoFloatPlanesAndTheSamplesAtMost) {
  const size_t peak = PeakOfRender(1);
  const size_t pixels = size_t(w) * h;
  const size_t planeFloats = 2 * pixels * sizeof(float);
  const size_t samples = colour * pixels;
  // The plans at these lengths (convolutions of 2048 and 1024) take well
  // under half a float plane, which a transposition would need whole.
  EXPECT_LE(peak, planeFloats + samples + pixels * sizeof(float) / 2);
  EXPECT_GE(peak, planeFloats + samples);
}

// The planes of a render share its plans: three colour planes ask for no
// more blocks than one, with one thread or several.
TEST_P(VectorRenderMemory, PlansAreMadeOnceForAllThePlanes) {
  for (int threads : {1, 4}) {
    SCOPED_TRACE(testing::Message() << threads << " threads");
    int requested[2] = {0, 0};
    const int16 modes[2] = {plugInModeGrayScale, plugInModeRGBColor};
    for (int m = 0; m < 2; ++m) {
      FakeHost host(w, h, m == 0 ? 1 : 3, modes[m]);
      host.kernel = GetParam();
      host.threads = threads;
      Fill(host, 5);
      FailEngineAllocation(0);
      ASSERT_EQ(host.Render(), RenderDone);
      requested[m] = EngineAllocationsRequested();
    }
    EXPECT_EQ(requested[1], requested[0]);
  }
}

// Each further thread adds its scratch and no more, one for both passes:
// work lines for its lanes at the longer convolution (2048, the rows'; the
// columns' is 1024) and a strip of 16 columns.
TEST_P(VectorRenderMemory, EachThreadAddsItsScratchAlone) {
  const size_t lanes = size_t(GetParam()->lanes);
  const size_t work = 2 * 2048 * lanes;
  const size_t strip = 2 * (16 * h + 48);
  // Each block also has room for its alignment and skews.
  const size_t scratch = (work + strip + 256) * sizeof(float);
  const size_t alone = PeakOfRender(1);
  const int threads = 7;
  const size_t shared = PeakOfRender(threads);
  EXPECT_GT(shared, alone + (threads - 1) * scratch / 2);
  // Besides: the pool, and the record of its workers (their threads, a
  // mutex and two conditions).
  EXPECT_LE(shared, alone + (threads - 1) * scratch + sizeof(WorkerPool) + 2048);
}

INSTANTIATE_TEST_SUITE_P(VectorKernels, VectorRenderMemory, testing::ValuesIn(VectorKernels()),
                         KernelName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(VectorRenderMemory);

}  // namespace
