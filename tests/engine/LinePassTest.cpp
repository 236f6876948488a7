// The threads a pass's blocks can use: a block of 200 lines has 25 groups
// of eight lanes (50 of four) and 13 strips of columns, and a thread that
// no round needs only waits at the poll.
#include "engine/LinePass.h"

#include <gtest/gtest.h>

namespace {

TEST(ThreadsForBlocks, NoMoreThanFinishABlockInAsFewRounds) {
  const LineKernel four{LineKernelId::Sse2, "four lanes", 4, nullptr, nullptr};
  const LineKernel eight{LineKernelId::Avx2, "eight lanes", 8, nullptr, nullptr};
  struct Case {
    const LineKernel* kernel;
    int threads, used;
  };
  const Case cases[] = {
      // 25 groups: 2 rounds for 13 .. 24 threads; 13 strips: 1 round for 13 on.
      {&eight, 15, 13}, {&eight, 13, 13}, {&eight, 12, 9},  {&eight, 8, 7},
      {&eight, 32, 25}, {&eight, 2, 2},   {&eight, 1, 1},   {&eight, 0, 1},
      // 50 groups: 4 rounds for 13 .. 16 threads.
      {&four, 15, 13},  {&four, 16, 13},  {&four, 12, 10},  {&four, 7, 7},
      {&four, 32, 25},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ThreadsForBlocks(*c.kernel, c.threads), c.used)
        << c.kernel->name << ", " << c.threads << " threads";
}

}  // namespace
