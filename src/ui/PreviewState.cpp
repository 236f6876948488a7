#include "ui/PreviewState.h"

PreviewStep NextPreviewPhase(PreviewPhase now, PreviewEvent event) {
  const PreviewState state = now.state;
  const bool running = now.renders > 0;
  PreviewStep step{now, PreviewFollowUp::None};
  switch (event) {
    case PreviewEvent::RenderBegins:
      step.next = {PreviewRendering, now.renders + 1};
      break;
    case PreviewEvent::RenderEnds:
      // What the user asked for while the render ran follows it.
      if (state == PreviewRestart) step.post = PreviewFollowUp::Full;
      if (state == PreviewRezoom) step.post = PreviewFollowUp::PlainThenFull;
      step.next = {PreviewIdle, running ? now.renders - 1 : 0};
      break;
    case PreviewEvent::FullWanted:
      if (state == PreviewIdle) step.post = PreviewFollowUp::Full;
      if (state == PreviewRendering) step.next.state = PreviewRestart;
      break;
    case PreviewEvent::ViewChanged:
      if (state == PreviewRendering) step.next.state = PreviewRezoom;
      break;
    case PreviewEvent::EndWanted:
    case PreviewEvent::ButtonDown:
      step.next.state = PreviewStop;
      break;
    case PreviewEvent::ButtonUp:
      if (running) {
        if (state == PreviewRendering) step.next.state = PreviewRestart;
      } else {
        // A click without a move leaves no render to reset the stop that
        // the button-down set, which would keep later brightness changes
        // from updating the preview.
        step.next.state = PreviewIdle;
        step.post = PreviewFollowUp::Full;
      }
      break;
    case PreviewEvent::DialogEnds:
      step.next = {PreviewIdle, 0};
      break;
  }
  return step;
}
