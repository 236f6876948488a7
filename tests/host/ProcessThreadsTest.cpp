// The platform's side of the thread count: the processors the process may
// run on, not the machine's (under Wine GetSystemInfo counts them all), and
// SPECTRAVELLE_THREADS over them.
#include "host/ProcessThreads.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "engine/threads/RenderThreads.h"

namespace {

class ProcessThreads : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(GetProcessAffinityMask(GetCurrentProcess(), &process, &system), 0);
    SetEnvironmentVariableA("SPECTRAVELLE_THREADS", nullptr);
  }
  void TearDown() override {
    SetProcessAffinityMask(GetCurrentProcess(), process);
    SetEnvironmentVariableA("SPECTRAVELLE_THREADS", nullptr);
  }
  DWORD_PTR process = 0, system = 0;
};

TEST_F(ProcessThreads, CountsTheProcessorsTheProcessMayUse) {
  const int usable = ProcessorsInMask(process);
  const int expected = usable < MaxRenderThreads ? usable : MaxRenderThreads;
  EXPECT_EQ(RenderThreadsOfProcess(), expected);
  if (usable < 2) GTEST_SKIP() << "one processor: nothing to restrict";
  // Held to the two lowest of its processors, as `taskset` or a host would.
  DWORD_PTR two = process & ~(process - 1);
  two |= (process & ~two) & ~((process & ~two) - 1);
  ASSERT_NE(SetProcessAffinityMask(GetCurrentProcess(), two), 0);
  EXPECT_EQ(RenderThreadsOfProcess(), 2);
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  EXPECT_GE(int(info.dwNumberOfProcessors), 2) << "what a count from GetSystemInfo would be";
}

TEST_F(ProcessThreads, TheVariableReplacesTheCountWhenItIsOne) {
  struct Case {
    const char* setting;
    int threads;  // 0: the processors'
  };
  static const Case cases[] = {{"1", 1}, {"3", 3}, {"32", 32}, {"40", 32}, {"0", 0},
                               {"three", 0}, {"", 0}, {"12345678901234567890", 32}};
  const int usable = ProcessorsInMask(process) < MaxRenderThreads ? ProcessorsInMask(process)
                                                                  : MaxRenderThreads;
  for (const Case& c : cases) {
    ASSERT_NE(SetEnvironmentVariableA("SPECTRAVELLE_THREADS", c.setting), 0);
    EXPECT_EQ(RenderThreadsOfProcess(), c.threads > 0 ? c.threads : usable) << c.setting;
  }
}

TEST(ProcessorsInMask, CountsTheBitsAndNeverGivesNone) {
  EXPECT_EQ(ProcessorsInMask(0), 1);
  EXPECT_EQ(ProcessorsInMask(1), 1);
  EXPECT_EQ(ProcessorsInMask(0x7fff), 15);
  EXPECT_EQ(ProcessorsInMask(0xf0f0), 8);
  EXPECT_EQ(ProcessorsInMask(~0ull), 64);
}

}  // namespace
