// Without a window system no dialog can ask the engine to stop.
#include <gtest/gtest.h>

#include "ui/PreviewState.h"

TEST(PreviewPoll, NeverStopsWithoutAWindowSystem) {
  for (int state : {PreviewIdle, PreviewStop, PreviewRestart, PreviewRezoom, PreviewRendering}) {
    PreviewState = state;
    EXPECT_EQ(PumpPreviewMessages(), 0) << "state " << state;
  }
  PreviewState = PreviewIdle;
}
