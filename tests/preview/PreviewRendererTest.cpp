// The preview keeps the buffers of a render that the dialog stopped for the
// render that follows, and nothing else: not after the host's own abort, a
// failure or a finished render, and not once the renderer is released.
#include <gtest/gtest.h>

#include <vector>

#include "EngineMemoryCounters.h"
#include "PreviewTestHost.h"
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

}  // namespace
