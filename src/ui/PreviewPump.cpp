#include "ui/PreviewState.h"

#include <windows.h>

#include "ui/DialogRecord.h"
#include "ui/MessageQueue.h"

void RemoveWaitingMessages(UINT message) {
  MSG discarded;
  while (PeekMessageA(&discarded, nullptr, message, message, PM_REMOVE)) {
  }
}

int PumpPreviewMessages(void* context) {
  const auto* record = static_cast<const DialogRecord*>(context);
  if (record == nullptr || record->preview.state == PreviewIdle) return 0;
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_CLOSE) {
      // Closing outranks every render waiting: the dialog's own loop takes the
      // close again once the render has unwound.
      RemoveWaitingMessages(WM_PREVIEW_FULL);
      RemoveWaitingMessages(WM_PREVIEW_PLAIN);
      PostMessageA(message.hwnd, WM_CLOSE, message.wParam, message.lParam);
      return 1;
    }
    if (message.message == WM_QUIT) {
      // Taken from the queue here it would be lost to the host's own loop.
      PostQuitMessage(static_cast<int>(message.wParam));
      return 1;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
    if (PreviewStopWanted(record->preview.state)) return 1;
  }
  return 0;
}
