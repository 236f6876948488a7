// The vector kernels give every float of the scalar steps, bit for bit, with
// any number of threads, and poll, report progress and stop at the same
// points, calling the hooks from the calling thread alone.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "EngineMemoryCounters.h"
#include "FakeHost.h"
#include "KernelPlanes.h"
#include "KernelSweep.h"
#include "engine/render/RenderWorkspace.h"
#include "engine/threads/WorkerPool.h"

namespace {

struct Size {
  int w, h;
};

// Every width up to 40 (all lane remainders, lengths below one register
// group), a spread up to 300, and a few large lines whose convolution sizes
// pass the cache blocking of the butterflies.
std::vector<Size> SweepSizes() {
  std::vector<Size> sizes;
  // One column: no row pass writes the imaginary plane.
  for (int h : {1, 7, 300}) sizes.push_back({1, h});
  for (int w = 2; w <= 40; ++w) sizes.push_back({w, 2 + (w * 37) % 60});
  for (int w = 41; w <= 300; w += 13) sizes.push_back({w, 2 + (w * 53) % 299});
  for (int h : {2, 3, 255, 256, 257, 300}) sizes.push_back({300 - h % 7, h});
  for (Size s : {Size{1100, 3}, Size{3, 2100}, Size{5000, 2}, Size{600, 523}}) sizes.push_back(s);
  return sizes;
}

// A plane of random samples converted as the render reads them.
std::vector<float> RandomPlane(int w, int h, int bytesPerSample, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<float> plane(size_t(w) * h);
  for (float& x : plane) {
    if (bytesPerSample == 1) {
      x = float(int(random() % 256) * (1.0 / 255.0));
    } else {
      x = float(int(random() % 32769) * (1.0 / 32768.0));
    }
  }
  return plane;
}

bool SameBits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

struct PlanePair {
  std::vector<float> re, im;
};

// Each vector kernel with each thread count against the scalar steps; a
// failure names both. The fixture's workspace holds the workers, all of
// them up before a case starts.
class KernelAgreement : public testing::TestWithParam<KernelThreads> {
 protected:
  void SetUp() override { StartWorkers(&workspace, Kernel(), GetParam().threads); }
  void TearDown() override {
    ReleaseRenderWorkspace(&workspace);
    EXPECT_EQ(EngineBlocksLive(), 0);
  }
  const LineKernel& Kernel() const { return *GetParam().kernel; }
  WorkerPool* Pool() const { return workspace.pool; }
  RenderWorkspace workspace{};
};

PlanePair ColourPlaneUnder(const LineKernel& kernel, WorkerPool* pool,
                           const std::vector<float>& input, int w, int h) {
  PlanePair out{input, std::vector<float>(input.size(), 1.0f)};
  EXPECT_EQ(ColourPlaneByKernel(kernel, pool, QuietHooks(), w, h, out.re.data(), out.im.data()),
            RenderDone);
  return out;
}

TEST_P(KernelAgreement, ColourPlaneFloatsAreBitIdentical) {
  for (int bytes : {1, 2}) {
    for (Size s : SweepSizes()) {
      const std::vector<float> input = RandomPlane(s.w, s.h, bytes, unsigned(s.w * 1000 + s.h));
      const PlanePair scalar = ColourPlaneUnder(ScalarLineKernel(), nullptr, input, s.w, s.h);
      const PlanePair fast = ColourPlaneUnder(Kernel(), Pool(), input, s.w, s.h);
      EXPECT_TRUE(SameBits(fast.re, scalar.re)) << s.w << "x" << s.h;
      EXPECT_TRUE(SameBits(fast.im, scalar.im)) << s.w << "x" << s.h;
    }
  }
}

PlanePair Transform2DUnder(const LineKernel& kernel, WorkerPool* pool, const PlanePair& input,
                           int w, int h, int centre, int inverse) {
  PlanePair out = input;
  EXPECT_EQ(
      Transform2DByKernel(kernel, pool, nullptr, centre, inverse, w, h, out.re.data(), out.im.data()),
      RenderDone);
  return out;
}

TEST_P(KernelAgreement, Transform2DInEveryDirectionIsBitIdentical) {
  for (Size s : {Size{2, 2}, Size{7, 13}, Size{64, 33}, Size{257, 100}, Size{2100, 3}}) {
    const PlanePair input{RandomPlane(s.w, s.h, 1, 7u), RandomPlane(s.w, s.h, 2, 8u)};
    for (int centre : {0, 1}) {
      for (int inverse : {0, 1}) {
        const PlanePair scalar =
            Transform2DUnder(ScalarLineKernel(), nullptr, input, s.w, s.h, centre, inverse);
        const PlanePair fast = Transform2DUnder(Kernel(), Pool(), input, s.w, s.h, centre, inverse);
        EXPECT_TRUE(SameBits(fast.re, scalar.re) && SameBits(fast.im, scalar.im))
            << s.w << "x" << s.h << " centre " << centre << " inverse " << inverse;
      }
    }
  }
}

struct RenderShape {
  int w, h, planes;
  int16 mode;
};

struct RenderOutcome {
  std::vector<unsigned char> out;
  RenderStatus status;
  int abortCalls;
  std::vector<std::pair<int, int>> progress;
  int hooksOffThread;
};

// The brightness the render starts with, and the one a dialog's handler puts
// into the parameter block during the poll numbered atCall (0: none).
struct Brightness {
  int16 start;
  int atCall;
  int16 changedTo;
};

// With more than one thread, in a workspace whose workers are all up.
RenderOutcome RenderUnder(const LineKernel& kernel, int threads, const RenderShape& s,
                          int stopAtCall, Brightness brightness = {30, 0, 30}) {
  FakeHost host(s.w, s.h, s.planes, s.mode);
  host.kernel = &kernel;
  host.threads = threads;
  std::mt19937 random(unsigned(s.w * 31 + s.h));
  const int top = host.bytesPerSample == 1 ? 256 : 40000;
  for (int r = 0; r < s.h; ++r)
    for (int c = 0; c < s.w; ++c)
      for (int p = 0; p < s.planes; ++p) host.SetIn(r, c, p, int(random() % top));
  host.SetBrightness(brightness.start);
  host.onAbort = [brightness](FakeHost& h, int call) {
    if (call == brightness.atCall) h.SetBrightness(brightness.changedTo);
  };
  host.StopAtAbortCall(stopAtCall);
  RenderWorkspace workspace{};
  if (threads > 1) StartWorkers(&workspace, kernel, threads);
  host.Render(&workspace);
  ReleaseRenderWorkspace(&workspace);
  return RenderOutcome{host.out, host.status, host.abortCalls, host.progress,
                       host.hooksOffThread};
}

const RenderShape renderShapes[] = {
    {203, 407, 4, plugInModeRGBColor}, {300, 211, 1, plugInModeGray16},
    {17, 2, 3, plugInModeRGB48},       {2, 9, 2, plugInModeGrayScale},
    {1, 12, 1, plugInModeGrayScale},   {9, 1, 3, plugInModeRGBColor},
    // One plane of its own: its rows are read and written whole.
    {67, 30, 1, plugInModeGrayScale},
    // Planes past the eighth have no buffer and pass through, clamped.
    {7, 5, 10, plugInModeGray16},
};

void ExpectSameOutcome(const RenderOutcome& a, const RenderOutcome& b, const std::string& what) {
  EXPECT_EQ(a.status, b.status) << what;
  EXPECT_TRUE(a.out == b.out) << what;
  EXPECT_EQ(a.abortCalls, b.abortCalls) << what;
  EXPECT_EQ(a.progress, b.progress) << what;
  EXPECT_EQ(a.hooksOffThread, 0) << what << ": a hook was called from a worker";
}

TEST_P(KernelAgreement, RenderedSamplesAndPollsAreIdentical) {
  for (const RenderShape& s : renderShapes) {
    const RenderOutcome scalar = RenderUnder(ScalarLineKernel(), 1, s, 0);
    EXPECT_EQ(scalar.status, RenderDone);
    ExpectSameOutcome(RenderUnder(Kernel(), GetParam().threads, s, 0), scalar,
                      std::to_string(s.w) + "x" + std::to_string(s.h));
  }
}

TEST_P(KernelAgreement, AStopAtAnyPollLeavesTheSameResult) {
  // Rows above 400 so that the row pass polls three times per plane.
  const RenderShape s{13, 401, 4, plugInModeRGBColor};
  const int polls = RenderUnder(ScalarLineKernel(), 1, s, 0).abortCalls;
  ASSERT_GT(polls, 10);
  for (int call = 1; call <= polls; ++call) {
    const RenderOutcome scalar = RenderUnder(ScalarLineKernel(), 1, s, call);
    EXPECT_EQ(scalar.status, RenderStopped);
    ExpectSameOutcome(RenderUnder(Kernel(), GetParam().threads, s, call), scalar,
                      "stop at call " + std::to_string(call));
  }
}

// The last colour plane's column pass polls at several columns, so that a
// brightness typed in the dialog reaches it between two of its strips. A
// low brightness keeps most samples below the ceiling.
const RenderShape brightnessShapes[] = {
    // The last colour plane is not the last plane.
    {450, 9, 4, plugInModeRGBColor},
    // The only plane is the last colour plane.
    {433, 5, 1, plugInModeGray16},
    // Rows of one sample: the column pass transforms nothing.
    {411, 1, 3, plugInModeRGB48},
    // One column: the rows transform nothing.
    {1, 430, 1, plugInModeGrayScale},
};

TEST_P(KernelAgreement, ABrightnessChangedAtAnyPollGivesTheSamplesOfTheScalarSteps) {
  for (const RenderShape& s : brightnessShapes) {
    const std::string shape = std::to_string(s.w) + "x" + std::to_string(s.h);
    const RenderOutcome unchanged = RenderUnder(ScalarLineKernel(), 1, s, 0, {1, 0, 1});
    ASSERT_TRUE(RenderUnder(ScalarLineKernel(), 1, s, 0, {1, 1, 3}).out != unchanged.out) << shape;
    for (int call = 1; call <= unchanged.abortCalls; ++call) {
      const Brightness change{1, call, 3};
      const RenderOutcome scalar = RenderUnder(ScalarLineKernel(), 1, s, 0, change);
      EXPECT_EQ(scalar.status, RenderDone);
      ExpectSameOutcome(RenderUnder(Kernel(), GetParam().threads, s, 0, change), scalar,
                        shape + " change at call " + std::to_string(call));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(VectorKernels, KernelAgreement,
                         testing::ValuesIn(VectorKernelsWithThreadCounts()), KernelThreadsName);
// A build without vector kernels has nothing to compare.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(KernelAgreement);

}  // namespace
