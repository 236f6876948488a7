// The thread count: the processors the process may use, replaced by a
// valid SPECTRAVELLE_THREADS, within 1 .. MaxRenderThreads; one thread for
// an area too small to share.
#include "engine/RenderThreads.h"

#include <gtest/gtest.h>

namespace {

TEST(RenderThreads, TheSettingReplacesTheProcessorsWhenItIsACount) {
  struct Case {
    int processors;
    const char* setting;
    int threads;
  };
  // A setting may exceed the processors (2 with "7" gives 7). One that is too large is capped, not
  // ignored: "33" and "999999999999", which overflows a 32-bit int, both give 32. Zero, a negative
  // number, a leading space or trailing letters leave the processor count in force.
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

TEST(RenderThreads, SmallAreasKeepToTheCallingThread) {
  struct Case {
    int threads, width, height, used;
  };
  // The pixel count decides, not either side: 63 x 64 = 4032 stays on one thread, 64 x 64 = 4096
  // gets all 15, as does a single column of 20000. Counts outside the range are clamped here too,
  // 0 to 1 and 40 to 32.
  static const Case cases[] = {
      {15, 1, 1, 1},         {15, 63, 64, 1},   {15, 64, 64, 15},  {15, 6000, 4000, 15},
      {15, 1, 20000, 15},    {1, 6000, 4000, 1}, {0, 6000, 4000, 1}, {40, 6000, 4000, 32},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RenderThreadsForArea(c.threads, c.width, c.height), c.used)
        << c.threads << " threads, " << c.width << "x" << c.height;
}

}  // namespace
