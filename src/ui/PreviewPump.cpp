#include "ui/PreviewState.h"

#include <windows.h>

#include "ui/MessageQueue.h"

namespace {

MSG pumpMessage;

bool StopRequested() {
  return PreviewState == PreviewStop || PreviewState == PreviewRestart ||
         PreviewState == PreviewRezoom;
}

}  // namespace

void RemoveWaitingMessages(UINT message) {
  MSG discarded;
  while (PeekMessageA(&discarded, nullptr, message, message, PM_REMOVE)) {
  }
}

int PumpPreviewMessages() {
  if (PreviewState == PreviewIdle) return 0;
  while (PeekMessageA(&pumpMessage, nullptr, 0, 0, PM_REMOVE)) {
    if (pumpMessage.message == WM_CLOSE) {
      // Closing outranks every render waiting: the dialog's own loop takes the
      // close again once the render has unwound.
      RemoveWaitingMessages(WM_PREVIEW_FULL);
      RemoveWaitingMessages(WM_PREVIEW_PLAIN);
      PostMessageA(pumpMessage.hwnd, WM_CLOSE, pumpMessage.wParam, pumpMessage.lParam);
      return 1;
    }
    if (pumpMessage.message == WM_QUIT) {
      // Taken from the queue here it would be lost to the host's own loop.
      PostQuitMessage(static_cast<int>(pumpMessage.wParam));
      return 1;
    }
    TranslateMessage(&pumpMessage);
    DispatchMessageA(&pumpMessage);
    if (StopRequested()) return 1;
  }
  return 0;
}
