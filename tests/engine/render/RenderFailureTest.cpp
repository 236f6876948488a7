// Stops, memory failures and threads the system refuses: the status tells,
// outData stays as it was, and nothing stays allocated or running once the
// workspace is released; with any number of threads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineMemoryCounters.h"
#include "EngineThreadCounters.h"
#include "FakeHost.h"
#include "engine/memory/EngineMemory.h"

namespace {

struct FailureShape {
  int width, height, planes;
  int16 mode;
};

// Rows above 200 so that the row pass polls more than once; RGB with
// transparency so that several planes run; a single row and column for the
// identity passes.
const FailureShape shapes[] = {
    {5, 401, 4, plugInModeRGBColor},
    {3, 2, 2, plugInModeGray16},
    {6, 1, 1, plugInModeGrayScale},
    {1, 6, 1, plugInModeGrayScale},
    // Large enough to be shared among threads.
    {70, 401, 4, plugInModeRGBColor},
};

void FillSomething(FakeHost& host) {
  for (int r = 0; r < host.height; ++r)
    for (int c = 0; c < host.width; ++c)
      for (int p = 0; p < host.layout.planes; ++p) host.SetIn(r, c, p, (r * 7 + c * 3 + p) % 200);
}

int AbortCallsOfAFullRender(const FailureShape& s, int threads = 1) {
  FakeHost host(s.width, s.height, s.planes, s.mode);
  host.threads = threads;
  FillSomething(host);
  host.Render();
  EXPECT_EQ(host.status, RenderDone);
  return host.abortCalls;
}

TEST(RenderSpectrum, PollsEvery200LinesAndAfterEachPlane) {
  // Per plane: rows 0, 200, 400; columns 0; then the plane's own poll.
  EXPECT_EQ(AbortCallsOfAFullRender(shapes[0]), 3 * (3 + 1 + 1));
  EXPECT_EQ(AbortCallsOfAFullRender(shapes[1]), 1 + 1 + 1);
}

// One thread and several: a failure names the count.
class RenderFailure : public testing::TestWithParam<int> {
 protected:
  void SetUp() override { RefuseEngineThreadsFrom(0); }
  void TearDown() override {
    EXPECT_EQ(EngineBlocksLive(), 0);
    EXPECT_EQ(EngineThreadsRunning(), 0) << "every worker is joined before the render returns";
  }
};

TEST_P(RenderFailure, AStopAtAnyPollLeavesOutputUntouched) {
  for (const FailureShape& s : shapes) {
    const int polls = AbortCallsOfAFullRender(s, GetParam());
    EXPECT_EQ(polls, AbortCallsOfAFullRender(s)) << "the same polls with any thread count";
    for (int stop = 1; stop <= polls; ++stop) {
      FakeHost host(s.width, s.height, s.planes, s.mode);
      host.threads = GetParam();
      FillSomething(host);
      const std::vector<unsigned char> before = host.out;
      host.StopAtAbortCall(stop);
      host.Render();
      EXPECT_EQ(host.status, RenderStopped) << s.width << "x" << s.height << " stop " << stop;
      EXPECT_EQ(host.abortCalls, stop) << "no poll after the stop";
      EXPECT_TRUE(host.out == before) << s.width << "x" << s.height << " stop " << stop;
      // Only a render that ends reports all its planes done.
      EXPECT_TRUE(host.progress.empty() || host.progress.back().first < s.planes)
          << s.width << "x" << s.height << " stop " << stop;
      EXPECT_EQ(EngineBlocksLive(), 0);
    }
  }
}

// The sites include the workers' pool and each worker's scratch.
TEST_P(RenderFailure, OutOfMemoryAtAnyAllocationGivesMemFull) {
  for (const FailureShape& s : shapes) {
    // Every site in turn, until the render gets all it asks for.
    for (int site = 1;; ++site) {
      FakeHost host(s.width, s.height, s.planes, s.mode);
      host.threads = GetParam();
      FillSomething(host);
      const std::vector<unsigned char> before = host.out;
      FailEngineAllocation(site);
      host.Render();
      FailEngineAllocation(0);
      EXPECT_EQ(EngineBlocksLive(), 0) << s.width << "x" << s.height << " site " << site;
      if (host.status == RenderDone) {
        EXPECT_GT(site, 2) << "a render allocates";
        break;
      }
      EXPECT_EQ(host.status, RenderNoMemory) << s.width << "x" << s.height << " site " << site;
      EXPECT_TRUE(host.out == before) << s.width << "x" << s.height << " site " << site;
      ASSERT_LT(site, 200);
    }
  }
}

// A system out of threads gives fewer workers, or none, and the same samples.
TEST_P(RenderFailure, RefusedThreadsGiveTheSameSamples) {
  const FailureShape& s = shapes[4];
  FakeHost alone(s.width, s.height, s.planes, s.mode);
  FillSomething(alone);
  ASSERT_EQ(alone.Render(), RenderDone);
  for (int refusedFrom : {1, 2, 3}) {
    RefuseEngineThreadsFrom(refusedFrom);
    FakeHost host(s.width, s.height, s.planes, s.mode);
    host.threads = GetParam();
    FillSomething(host);
    EXPECT_EQ(host.Render(), RenderDone) << "refused from start " << refusedFrom;
    EXPECT_TRUE(host.out == alone.out) << "refused from start " << refusedFrom;
    EXPECT_EQ(host.abortCalls, alone.abortCalls);
  }
  RefuseEngineThreadsFrom(0);
}

INSTANTIATE_TEST_SUITE_P(Threads, RenderFailure, testing::Values(1, 3, 7),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::to_string(info.param) + "threads";
                         });

TEST(EngineAllocationBytes, RefusesSizesBeyondTheAddressSpace) {
  size_t bytes = 0;
  EXPECT_TRUE(EngineAllocationBytes(1000, 4, &bytes));
  EXPECT_EQ(bytes, 4000u);
  EXPECT_FALSE(EngineAllocationBytes(0, 4, &bytes));
  EXPECT_FALSE(EngineAllocationBytes(UINT64_MAX / 2, 4, &bytes));
  // 32767 x 32767 floats: about 4 GiB, more than half a 32-bit address space.
  const bool fits = EngineAllocationBytes(uint64_t(32767) * 32767, 4, &bytes);
  EXPECT_EQ(fits, sizeof(void*) > 4);
}

TEST(RenderSpectrum, HugeRectangleInA32BitProcessIsMemFull) {
  if (sizeof(void*) > 4) GTEST_SKIP() << "a 64-bit process could allocate it";
  FakeHost host(2, 2, 1, plugInModeGrayScale);
  host.SetArea(0, 0, 32767, 32767);
  const std::vector<unsigned char> before = host.out;
  host.Render();
  EXPECT_EQ(host.status, RenderNoMemory);
  EXPECT_TRUE(host.out == before);
  EXPECT_EQ(EngineBlocksLive(), 0);
}

}  // namespace
