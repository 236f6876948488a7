// A pass shared among threads keeps the polls where one thread has them:
// the poll for line 200 k comes once every line before it is read, no line
// of the block two after it is begun before it, and a stop ends the pass
// with the threads at most two blocks ahead.
#include "engine/threads/LinePass.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "EngineMemoryCounters.h"
#include "KernelSweep.h"
#include "engine/threads/WorkerPool.h"

namespace {

// Rows of a pass over rows: records, for each group read, how many polls
// had been made, and at each poll how many rows had been read.
struct Watch {
  std::atomic<int> polls{0};
  std::atomic<int> rowsRead{0};
  std::vector<std::atomic<int>> pollsBeforeRow;
  std::vector<int> rowsBeforePoll;
  int stopAt = 0;  // the poll call that stops (1 = the first); 0 never
  explicit Watch(int rows) : pollsBeforeRow(size_t(rows)) {}
};

bool Poll(void* context) {
  Watch* watch = static_cast<Watch*>(context);
  watch->rowsBeforePoll.push_back(watch->rowsRead.load());
  return watch->polls.fetch_add(1) + 1 == watch->stopAt;
}

int32_t Brightness(void*) { return 50; }

void Read(const void* context, int32_t first, int32_t count) {
  Watch* watch = const_cast<Watch*>(static_cast<const Watch*>(context));
  for (int32_t r = first; r < first + count; ++r)
    watch->pollsBeforeRow[size_t(r)].store(watch->polls.load());
  watch->rowsRead.fetch_add(count);
}

class SharedPass : public testing::TestWithParam<const LineKernel*> {};

TEST_P(SharedPass, PollsComeWhereOneThreadHasThem) {
  const int w = 64, h = 1001;  // polls at rows 0, 200, ..., 1000
  for (int threads : {1, 2, 3, 7}) {
    for (int stopAt : {0, 1, 2, 4, 6}) {
      SCOPED_TRACE(testing::Message() << threads << " threads, stop at poll " << stopAt);
      std::vector<float> re(size_t(w) * h, 0.5f), im(re.size(), 0.0f);
      Watch watch(h);
      watch.stopAt = stopAt;
      const RenderHooks hooks{&watch, &Poll, nullptr, &Brightness};
      const LineSource source{&Read, &watch};
      WorkerPool pool(threads);
      const RenderStatus status = TransformLinePass(*GetParam(), &pool, &hooks, 1, 0, w, h,
                                                    re.data(), im.data(), w, 1, true, &source);
      EXPECT_EQ(status, stopAt == 0 ? RenderDone : RenderStopped);
      EXPECT_EQ(watch.polls.load(), stopAt == 0 ? 6 : stopAt) << "no poll after a stop";
      for (size_t k = 0; k < watch.rowsBeforePoll.size(); ++k)
        EXPECT_GE(watch.rowsBeforePoll[k], int(200 * k)) << "poll " << k << " before its rows";
      for (int r = 0; r < h; ++r) {
        const int block = r / 200;
        const int seen = watch.pollsBeforeRow[size_t(r)].load();
        // Unread rows (after a stop) have seen no poll at all.
        if (seen == 0 && r >= 200) continue;
        ASSERT_GE(seen, block - 1) << "row " << r << " begun before the poll two blocks before it";
      }
      if (stopAt > 0) {
        EXPECT_LE(watch.rowsRead.load(), 200 * (stopAt + 1)) << "threads ran more than two blocks ahead";
      }
    }
  }
  EXPECT_EQ(EngineBlocksLive(), 0);
}

// Plans made for another plane, or for another kernel's lanes, are refused
// and leave the planes as they were.
TEST_P(SharedPass, PlansOfAnotherPlaneAreRefused) {
  const LineKernel& kernel = *GetParam();
  PlanePassPlans plans{};
  ASSERT_EQ(CreatePlanePassPlans(&plans, kernel, nullptr, 48, 40), 0);
  std::vector<float> re(size_t(40) * 48, 0.5f), im(re.size(), 0.0f);
  const std::vector<float> before = re;
  PlanePassPlans other = plans;
  other.width = 40;
  other.height = 48;
  for (bool columns : {false, true})
    EXPECT_EQ(TransformPlanePass(kernel, other, nullptr, nullptr, 1, 0, columns, re.data(), im.data()),
              RenderRefused);
  LineKernel otherLanes = kernel;
  otherLanes.lanes = kernel.lanes == 4 ? 8 : 4;
  EXPECT_EQ(TransformPlanePass(otherLanes, plans, nullptr, nullptr, 1, 0, false, re.data(), im.data()),
            RenderRefused);
  EXPECT_TRUE(re == before);
  EXPECT_EQ(TransformPlanePass(kernel, plans, nullptr, nullptr, 1, 0, false, re.data(), im.data()),
            RenderDone);
  EXPECT_FALSE(re == before);
  ReleasePlanePassPlans(&plans);
  EXPECT_EQ(EngineBlocksLive(), 0);
}

INSTANTIATE_TEST_SUITE_P(VectorKernels, SharedPass, testing::ValuesIn(VectorKernels()), KernelName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(SharedPass);

}  // namespace
