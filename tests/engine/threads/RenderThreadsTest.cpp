// The thread count: the processors the process may use, replaced by a
// valid SPECTRAVELLE_THREADS, within 1 .. MaxRenderThreads; fewer threads
// for less work.
#include "engine/threads/RenderThreads.h"

#include <gtest/gtest.h>

namespace {

TEST(RenderThreads, TheSettingReplacesTheProcessorsWhenItIsACount) {
  struct Case {
    int processors;
    const char* setting;
    int threads;
  };
  // Counts above 32 are cut to 32, even one too long for an int. Zero, an empty text, a sign, a
  // leading space or trailing letters make the setting void, and the processor count stands,
  // itself raised to at least 1.
  static const Case cases[] = {
      {15, nullptr, 15}, {4, nullptr, 4},    {15, "1", 1},     {15, "3", 3},
      {2, "7", 7},       {15, "32", 32},     {15, "33", 32},   {15, "999999999999", 32},
      {64, nullptr, 32}, {0, nullptr, 1},    {-1, nullptr, 1}, {15, "0", 15},
      {15, "", 15},      {15, "-2", 15},     {15, "4x", 15},   {15, " 4", 15},
      {15, "abc", 15},   {15, "0004", 4},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RenderThreadsFor(c.processors, c.setting), c.threads)
        << c.processors << " processors, setting " << (c.setting ? c.setting : "unset");
}

TEST(RenderThreads, SmallWorkKeepsToFewThreads) {
  struct Case {
    int threads, width, height, planes, used;
  };
  // The expected counts fit one thread per 131072 samples, rounded down: 300 * 300 * 3 = 270000
  // gives 2, and 362 * 362 = 131044 falls just short of one share yet keeps one thread. The result
  // then stays within the threads offered and the cap of 32.
  static const Case cases[] = {
      {15, 1, 1, 1, 1},          {15, 362, 362, 1, 1},      {15, 512, 512, 1, 2},
      {15, 300, 300, 3, 2},      {15, 1024, 1024, 1, 8},    {15, 1024, 1024, 3, 15},
      {15, 6000, 4000, 3, 15},   {15, 1, 20000000, 1, 15},  {1, 6000, 4000, 3, 1},
      {0, 6000, 4000, 3, 1},     {40, 6000, 4000, 3, 32},   {15, 6000, 4000, 0, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RenderThreadsForWork(c.threads, c.width, c.height, c.planes), c.used)
        << c.threads << " threads, " << c.width << "x" << c.height << "x" << c.planes;
}

}  // namespace
