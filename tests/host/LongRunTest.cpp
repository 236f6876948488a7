// Long runs in one process: a thousand filter runs and a hundred dialog
// sessions through the DLL must leave the process's committed memory and
// its heaps' busy blocks where they were after the first few.
#include <gtest/gtest.h>

#include <cstdio>

#include "PluginHarness.h"
#include "ProcessMemory.h"

namespace {

class LongRun : public PluginHarness {
 protected:
  // One run as a host does it, checked.
  void Filter(bool dialog) {
    if (dialog) Call(filterSelectorParameters);
    Call(filterSelectorPrepare);
    Call(filterSelectorStart);
    ASSERT_EQ(result, 0);
    Call(filterSelectorContinue);
    ASSERT_EQ(result, 0);
    Call(filterSelectorFinish);
    ASSERT_EQ(result, 0);
    // What the catcher recorded is the test's own memory, not the plug-in's.
    sessions += int(dialogs.captions.size());
    for (auto* list : {&dialogs.texts, &dialogs.captions, &dialogs.brightness}) list->clear();
    dialogs.windows.clear();
    dialogs.closed.clear();
  }

  int sessions = 0;

  // Runs `count` runs after `warmUp` others, and compares the counts taken
  // between them with those at the end.
  void ExpectFlat(int warmUp, int count, bool dialog, const char* what) {
    for (int i = 0; i < warmUp; ++i) Filter(dialog);
    const size_t committed = CommittedPrivateBytes();
    const size_t blocks = BusyHeapBlocks();
    for (int i = 0; i < count; ++i) Filter(dialog);
    const size_t committedAfter = CommittedPrivateBytes();
    const size_t blocksAfter = BusyHeapBlocks();
    std::printf("%s: %d runs; committed private memory %zu -> %zu bytes, busy heap blocks %zu -> %zu\n",
                what, warmUp + count, committed, committedAfter, blocks, blocksAfter);
    // A block a run would be a thousand blocks; the system's caches may
    // move a handful.
    EXPECT_LE(blocksAfter, blocks + 16) << what;
    EXPECT_LE(committedAfter, committed + 256 * 1024) << what;
  }
};

TEST_F(LongRun, AThousandFilterRunsKeepMemoryFlat) {
  record.filterRect = Rect{1, 1, rows, columns};
  ExpectFlat(50, 1000, false, "filter runs");
}

TEST_F(LongRun, AHundredDialogSessionsKeepMemoryFlat) {
  ExpectFlat(10, 100, true, "dialog sessions");
  EXPECT_EQ(sessions, 110);
}

}  // namespace
