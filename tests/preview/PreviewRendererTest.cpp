// The preview keeps the buffers of a render that the dialog stopped for the
// render that follows, and nothing else: not after the host's own abort, a
// failure or a finished render, and not once the renderer is released. Its
// worker threads stay for the dialog session, until the renderer goes.
#include <gtest/gtest.h>

#include <vector>

#include "EngineMemoryCounters.h"
#include "EngineThreadCounters.h"
#include "PreviewTestHost.h"
#include "engine/kernels/LineKernel.h"
#include "preview/PreviewComposition.h"

namespace {

// The dialog's poll: asks for a stop at its call number stopAt (0: never).
int dialogPolls = 0;
int stopAt = 0;
int DialogPoll() { return ++dialogPolls == stopAt ? 1 : 0; }

class PreviewRendering : public ::testing::Test {
 protected:
  PreviewTestHost host;

  // A 60 x 250 gray image seen whole (zoomed out to a third): its column
  // pass polls at columns 0 and 200.
  void SetUp() override {
    host.SetImage(60, 250, 1, plugInModeGrayScale);
    for (int r = 0; r < 60; ++r)
      for (int c = 0; c < 250; ++c) host.in.Set(r, c, 0, (r * 7 + c * 3) % 256);
    ASSERT_EQ(host.Stage(), noErr);
    // The proxy buffers come from the same heap and stay for the dialog.
    staged = EngineBlocksLive();
    host.SetView(3, 30, 125);
    host.renderer.poll = &DialogPoll;
    dialogPolls = 0;
    stopAt = 0;
  }
  void TearDown() override {
    ReleasePreviewRenderer(&host.renderer);
    EXPECT_EQ(RenderBlocksLive(), 0);
  }

  // The render's blocks alone.
  int RenderBlocksLive() const { return EngineBlocksLive() - staged; }
  int staged = 0;

  void Compose(int stopAtPoll) {
    dialogPolls = 0;
    stopAt = stopAtPoll;
    ComposePreview(&host.instance, 1, &host.renderer);
  }
};

TEST_F(PreviewRendering, ADialogStopKeepsTheBuffersForTheNextRender) {
  Compose(0);
  ASSERT_EQ(host.resultWord, noErr);
  EXPECT_EQ(RenderBlocksLive(), 0) << "a finished render keeps nothing";
  const std::vector<unsigned char> spectrum = host.out.bytes;
  ASSERT_GE(dialogPolls, 3);

  for (int stop = 1; stop <= 3; ++stop) {
    host.out.Fill(0);
    Compose(stop);
    EXPECT_EQ(host.resultWord, userCanceledErr) << stop;
    EXPECT_GT(RenderBlocksLive(), 0) << stop;
    Compose(0);
    EXPECT_EQ(host.resultWord, noErr) << stop;
    EXPECT_EQ(host.out.bytes, spectrum) << stop;
    EXPECT_EQ(RenderBlocksLive(), 0) << stop;
  }
}

TEST_F(PreviewRendering, TheHostsOwnAbortKeepsNothing) {
  host.abortAnswer = true;
  Compose(0);
  EXPECT_EQ(host.resultWord, userCanceledErr);
  EXPECT_EQ(RenderBlocksLive(), 0);
}

TEST_F(PreviewRendering, ReleasingTheRendererFreesWhatAStopKept) {
  Compose(2);
  ASSERT_EQ(host.resultWord, userCanceledErr);
  ASSERT_GT(RenderBlocksLive(), 0);
  ReleasePreviewRenderer(&host.renderer);
  EXPECT_EQ(RenderBlocksLive(), 0);
}

// The renders of a dialog session share the workers: a finished render gives
// its memory back and keeps them, idle, for the next one; releasing the
// renderer joins them. The samples are those of one thread.
class PreviewThreads : public PreviewRendering {
 protected:
  // Large enough to be worth three threads (RenderThreadsForWork).
  void SetUp() override {
    host.SetImage(700, 600, 1, plugInModeGrayScale);
    for (int r = 0; r < 700; ++r)
      for (int c = 0; c < 600; ++c) host.in.Set(r, c, 0, (r * 7 + c * 3) % 256);
    ASSERT_EQ(host.Stage(), noErr);
    staged = EngineBlocksLive();
    // Zoomed out so that the whole image is in view.
    host.SetView(10, 350, 300);
    host.renderer.poll = &DialogPoll;
    dialogPolls = 0;
    stopAt = 0;
    RefuseEngineThreadsFrom(0);
  }
  void TearDown() override {
    PreviewRendering::TearDown();
    EXPECT_EQ(EngineThreadsRunning(), 0);
  }
};

TEST_F(PreviewThreads, ASessionsRendersShareTheirWorkersUntilTheRendererGoes) {
  if (ProcessorLineKernel().transformGroup == nullptr)
    GTEST_SKIP() << "the scalar steps keep to one thread";
  Compose(0);
  ASSERT_EQ(host.resultWord, noErr);
  const std::vector<unsigned char> alone = host.out.bytes;
  EXPECT_EQ(RenderBlocksLive(), 0) << "one thread keeps nothing";
  host.instance.renderThreads = 4;
  for (int render = 0; render < 3; ++render) {
    host.out.Fill(0);
    Compose(render == 1 ? 2 : 0);
    if (render == 1) {
      EXPECT_EQ(host.resultWord, userCanceledErr);
      continue;
    }
    EXPECT_EQ(host.resultWord, noErr);
    EXPECT_EQ(host.out.bytes, alone) << "render " << render;
    EXPECT_EQ(RenderBlocksLive(), 2) << "the workers' pool and their record alone stay";
    EXPECT_GT(EngineThreadsRunning(), 0);
  }
  EXPECT_LE(EngineThreadStartsRequested(), 2) << "three threads for this view, started once";
  ReleasePreviewRenderer(&host.renderer);
  EXPECT_EQ(EngineThreadsRunning(), 0);
}

}  // namespace
