// The threads of a render: each round reaches every thread that is up once,
// the calling thread always, workers that come up late take part from the
// next round, workers that the system refuses leave fewer threads and no
// failure, dismissed workers end without a join, and none outlives its pool.
#include "engine/threads/WorkerPool.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "EngineThreadCounters.h"

namespace {

struct Rounds {
  std::vector<std::vector<int>> runs;  // [round][thread]
  std::thread::id caller;
  int round = 0;
  int threadZeroElsewhere = 0;
};

void CountRun(void* context, int thread) {
  Rounds* rounds = static_cast<Rounds*>(context);
  ++rounds->runs[size_t(rounds->round)][size_t(thread)];
  if (thread == 0 && std::this_thread::get_id() != rounds->caller) ++rounds->threadZeroElsewhere;
}

Rounds RunRounds(WorkerPool& pool, int count, int pauseMilliseconds) {
  Rounds rounds;
  rounds.caller = std::this_thread::get_id();
  rounds.runs.assign(size_t(count), std::vector<int>(size_t(pool.Threads()), 0));
  for (rounds.round = 0; rounds.round < count; ++rounds.round) {
    pool.Run(&CountRun, &rounds);
    if (pauseMilliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMilliseconds));
  }
  return rounds;
}

// Waits (a bounded while) for `workers` workers to be up.
bool WorkersComeUp(WorkerPool& pool, int workers) {
  for (int wait = 0; wait < 2000 && pool.WorkersUp() < workers; ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return pool.WorkersUp() == workers;
}

void ExpectEveryThreadOncePerRound(const Rounds& rounds, int threads) {
  for (size_t r = 0; r < rounds.runs.size(); ++r)
    EXPECT_EQ(rounds.runs[r], std::vector<int>(size_t(threads), 1)) << "round " << r;
  EXPECT_EQ(rounds.threadZeroElsewhere, 0) << "thread 0 is the calling thread";
}

class WorkerPoolThreads : public testing::TestWithParam<int> {
 protected:
  void SetUp() override { RefuseEngineThreadsFrom(0); }
  void TearDown() override { EXPECT_EQ(EngineThreadsRunning(), 0); }
};

TEST_P(WorkerPoolThreads, OnceUpEveryRoundReachesEveryThreadOnce) {
  WorkerPool pool(GetParam());
  EXPECT_EQ(pool.Threads(), GetParam());
  ASSERT_TRUE(WorkersComeUp(pool, GetParam() - 1));
  EXPECT_EQ(EngineThreadsRunning(), GetParam() - 1);
  // Back to back, as the blocks of a pass follow one another.
  ExpectEveryThreadOncePerRound(RunRounds(pool, 2000, 0), GetParam());
}

TEST_P(WorkerPoolThreads, RoundsAfterLongWaitsReachSleepingThreads) {
  WorkerPool pool(GetParam());
  ASSERT_TRUE(WorkersComeUp(pool, GetParam() - 1));
  // Pauses long past the spin, so that the workers and then the caller sleep.
  ExpectEveryThreadOncePerRound(RunRounds(pool, 6, 30), GetParam());
}

TEST_P(WorkerPoolThreads, RoundsWhileWorkersComeUpReachEachThreadAtMostOnce) {
  WorkerPool pool(GetParam());
  const Rounds rounds = RunRounds(pool, 300, 0);
  for (size_t r = 0; r < rounds.runs.size(); ++r) {
    EXPECT_EQ(rounds.runs[r][0], 1) << "round " << r;
    for (int t = 1; t < GetParam(); ++t) EXPECT_LE(rounds.runs[r][size_t(t)], 1) << "round " << r;
  }
}

TEST_P(WorkerPoolThreads, DismissedWorkersEndByThemselvesAndLaterRunsHaveTheCallerAlone) {
  WorkerPool pool(GetParam());
  ASSERT_TRUE(WorkersComeUp(pool, GetParam() - 1));
  ExpectEveryThreadOncePerRound(RunRounds(pool, 3, 0), GetParam());
  pool.Dismiss();
  EXPECT_TRUE(pool.Dismissed());
  for (int wait = 0; wait < 2000 && EngineThreadsRunning() > 0; ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(EngineThreadsRunning(), 0) << "no join asked for";
  const Rounds after = RunRounds(pool, 3, 0);
  std::vector<int> callerAlone(size_t(GetParam()), 0);
  callerAlone[0] = 1;
  for (const std::vector<int>& run : after.runs) EXPECT_EQ(run, callerAlone);
}

INSTANTIATE_TEST_SUITE_P(Counts, WorkerPoolThreads, testing::Values(1, 2, 3, 7, 16));

TEST(WorkerPool, RefusedThreadsLeaveFewerThreadsThatStillWork) {
  struct Case {
    int asked, refusedFrom, workers;
  };
  // Worker t starts workers 2t and 2t + 1, each worker that is up asks for
  // its children, and a refused one has none. The cases are those where the
  // workers that come up are 1 .. workers whatever the order of the starts.
  static const Case cases[] = {{8, 1, 0}, {8, 3, 2}, {4, 3, 2}, {4, 4, 3}, {6, 2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.asked << " asked, refused from start " << c.refusedFrom);
    RefuseEngineThreadsFrom(c.refusedFrom);
    int asks = c.asked > 1 ? 1 : 0;
    for (int t = 1; t <= c.workers; ++t)
      for (int child = 2 * t; child <= 2 * t + 1; ++child) asks += child < c.asked ? 1 : 0;
    {
      WorkerPool pool(c.asked);
      ASSERT_TRUE(WorkersComeUp(pool, c.workers));
      // The refused starts are asked for from threads of their own: wait for them.
      for (int wait = 0; wait < 2000 && EngineThreadStartsRequested() < asks; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      EXPECT_EQ(EngineThreadStartsRequested(), asks);
      EXPECT_EQ(EngineThreadsRunning(), c.workers);
      const Rounds rounds = RunRounds(pool, 50, 0);
      for (const std::vector<int>& run : rounds.runs) {
        for (int t = 0; t < c.asked; ++t) EXPECT_EQ(run[size_t(t)], t <= c.workers ? 1 : 0);
      }
    }
    EXPECT_EQ(EngineThreadsRunning(), 0);
  }
  RefuseEngineThreadsFrom(0);
}

TEST(WorkerPool, AsksForNoMoreThreadsThanTheCap) {
  RefuseEngineThreadsFrom(0);
  for (int asked : {0, -3, 1000}) {
    WorkerPool pool(asked);
    EXPECT_EQ(pool.Threads(), asked > 0 ? MaxRenderThreads : 1) << asked;
    ASSERT_TRUE(WorkersComeUp(pool, pool.Threads() - 1));
  }
  EXPECT_EQ(EngineThreadStartsRequested(), MaxRenderThreads - 1);
  EXPECT_EQ(EngineThreadsRunning(), 0);
}

TEST(WorkerPool, APoolEndedAtOnceLeavesNoThreadBehind) {
  RefuseEngineThreadsFrom(0);
  // Ended while its workers are still starting one another.
  for (int i = 0; i < 20; ++i) WorkerPool pool(16);
  EXPECT_EQ(EngineThreadsRunning(), 0);
}

}  // namespace
