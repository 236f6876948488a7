// The threads of a render: each round reaches every thread once, the
// calling thread as thread 0, workers that the system refuses leave fewer
// threads and no failure, every worker computes in the render's
// floating-point state, and none outlives its pool.
#include "engine/threads/WorkerPool.h"

#include <gtest/gtest.h>
#if !defined(__aarch64__)
#include <xmmintrin.h>
#endif

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "EngineThreadCounters.h"
#include "engine/threads/FloatState.h"

namespace {

// Plain integers suffice because each thread writes only its own column, and round changes only
// between two calls of Run. This relies on Run returning after every thread has finished its part.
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
  // Sized by the threads the pool really has, which may be fewer than were asked for.
  rounds.runs.assign(size_t(count), std::vector<int>(size_t(pool.Threads()), 0));
  // The loop counts in the shared field itself, which is how CountRun learns the row it belongs
  // to.
  for (rounds.round = 0; rounds.round < count; ++rounds.round) {
    pool.Run(&CountRun, &rounds);
    if (pauseMilliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMilliseconds));
  }
  return rounds;
}

void ExpectEveryThreadOncePerRound(const Rounds& rounds, int threads) {
  for (size_t r = 0; r < rounds.runs.size(); ++r)
    EXPECT_EQ(rounds.runs[r], std::vector<int>(size_t(threads), 1)) << "round " << r;
  EXPECT_EQ(rounds.threadZeroElsewhere, 0) << "thread 0 is the calling thread";
}

// The counters are global to the process, so each test starts with refusal off. TearDown runs
// after the test body has destroyed its pool, so a count of zero there shows that the destructor
// waited for the workers.
class WorkerPoolThreads : public testing::TestWithParam<int> {
 protected:
  void SetUp() override { RefuseEngineThreadsFrom(0); }
  void TearDown() override { EXPECT_EQ(EngineThreadsRunning(), 0); }
};

TEST_P(WorkerPoolThreads, EveryRoundReachesEveryThreadOnce) {
  WorkerPool pool(GetParam());
  EXPECT_EQ(pool.Threads(), GetParam());
  EXPECT_EQ(EngineThreadsRunning(), GetParam() - 1);
  // Back to back, as the passes of a render follow one another.
  ExpectEveryThreadOncePerRound(RunRounds(pool, 2000, 0), GetParam());
}

// The 30 ms pauses leave the workers without work between rounds, so a wake-up that gets lost
// would show as a missing run.
TEST_P(WorkerPoolThreads, RoundsAfterLongWaitsReachIdleThreads) {
  WorkerPool pool(GetParam());
  ExpectEveryThreadOncePerRound(RunRounds(pool, 6, 30), GetParam());
}

// The thread's rounding and flushing controls: MXCSR's, or ARM64's FPCR.
#if defined(__aarch64__)
using Controls = uint64_t;
constexpr Controls RenderControls = RenderFpcr;
constexpr Controls DirtyControls = 0x1c00000;  // toward zero, flush to zero
Controls ThreadControls() {
  uint64_t value;
  __asm__ volatile("mrs %0, fpcr" : "=r"(value));
  return value & 0x7c00000;
}
void SetThreadControls(Controls value) { __asm__ volatile("msr fpcr, %0" : : "r"(value)); }
#else
using Controls = unsigned;
constexpr Controls RenderControls = RenderMxcsr;
constexpr Controls DirtyControls = 0x7f80;
// The mask drops the low six bits, the exception flags that ordinary arithmetic sets, which would
// make equal controls compare unequal.
Controls ThreadControls() { return _mm_getcsr() & 0xffc0; }
void SetThreadControls(Controls value) { _mm_setcsr(value); }
#endif

// One slot for every thread number up to the cap, so the callback can index it without a check.
struct Csr {
  std::atomic<Controls> seen[MaxRenderThreads];
};

void NoteCsrAndDirtyIt(void* context, int thread) {
  static_cast<Csr*>(context)->seen[thread] = ThreadControls();
  // As a task that changed the state would leave it: the next round's
  // workers must not see it.
  SetThreadControls(DirtyControls);
}

TEST_P(WorkerPoolThreads, WorkersComputeInTheRendersFloatState) {
  WorkerPool pool(GetParam());
  const Controls callers = ThreadControls();
  for (int round = 0; round < 3; ++round) {
    Csr csr{};
    // The caller takes the render's state before each round, as the previous round's callback left
    // its own thread dirty too.
    SetThreadControls(RenderControls);
    pool.Run(&NoteCsrAndDirtyIt, &csr);
    // Thread 0 is the caller and has just dirtied its own controls, so they are restored before
    // the checks run.
    SetThreadControls(callers);
    // Starts at 1 because thread 0 has the state this test set by hand; only the workers' state is
    // the pool's doing.
    for (int t = 1; t < pool.Threads(); ++t)
      EXPECT_EQ(csr.seen[t], RenderControls) << "round " << round << ", thread " << t;
  }
}

INSTANTIATE_TEST_SUITE_P(Counts, WorkerPoolThreads, testing::Values(1, 2, 3, 7, 16));

TEST(WorkerPool, RefusedThreadsLeaveFewerThreadsThatStillWork) {
  struct Case {
    int asked, refusedFrom, threads;
  };
  // The caller needs no start. With 8 asked and refusal from start 3, starts 1 and 2 succeed,
  // which makes 3 threads. With 4 asked, only 3 starts are needed, so refusal from the fourth
  // changes nothing.
  static const Case cases[] = {{8, 1, 1}, {8, 3, 3}, {4, 3, 3}, {4, 4, 4}, {2, 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.asked << " asked, refused from start " << c.refusedFrom);
    RefuseEngineThreadsFrom(c.refusedFrom);
    {
      // The inner block ends the pool before the running count is checked for zero.
      WorkerPool pool(c.asked);
      EXPECT_EQ(pool.Asked(), c.asked);
      EXPECT_EQ(pool.Threads(), c.threads);
      EXPECT_EQ(EngineThreadsRunning(), c.threads - 1);
      ExpectEveryThreadOncePerRound(RunRounds(pool, 50, 0), c.threads);
    }
    EXPECT_EQ(EngineThreadsRunning(), 0);
  }
  // The refusal is global and would otherwise reach later tests.
  RefuseEngineThreadsFrom(0);
}

TEST(WorkerPool, AsksForNoMoreThreadsThanTheCap) {
  RefuseEngineThreadsFrom(0);
  for (int asked : {0, -3, 1000}) {
    WorkerPool pool(asked);
    EXPECT_EQ(pool.Threads(), asked > 0 ? MaxRenderThreads : 1) << asked;
  }
  // The total covers all three pools: 0 and -3 start nothing, and 1000 asks for no start beyond
  // the cap.
  EXPECT_EQ(EngineThreadStartsRequested(), MaxRenderThreads - 1);
  EXPECT_EQ(EngineThreadsRunning(), 0);
}

TEST(WorkerPool, APoolEndedAtOnceLeavesNoThreadBehind) {
  RefuseEngineThreadsFrom(0);
  // Each pool is destroyed in the same iteration without a round, so workers may be told to end
  // before they have begun to wait.
  for (int i = 0; i < 20; ++i) WorkerPool pool(16);
  EXPECT_EQ(EngineThreadsRunning(), 0);
}

}  // namespace
