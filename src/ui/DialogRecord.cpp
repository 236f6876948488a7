/*
 * Finds a dialog's record and turns preview events into stored state and posted messages.
 */
#include "ui/DialogRecord.h"

DialogRecord* DialogRecordOf(HWND dialog) {
  if (dialog == nullptr) return nullptr;
  return reinterpret_cast<DialogRecord*>(GetWindowLongPtrW(dialog, DWLP_USER));
}

void ApplyPreviewEvent(DialogRecord* record, HWND dialog, PreviewEvent event) {
  const PreviewStep step = NextPreviewPhase(record->preview, event);
  record->preview = step.next;
  // PlainThenFull passes both tests, so the plain message queues ahead of the full one; other
  // follow-ups except None post full alone.
  if (step.post == PreviewFollowUp::PlainThenFull) PostMessageA(dialog, WM_PREVIEW_PLAIN, 0, 0);
  if (step.post != PreviewFollowUp::None) PostMessageA(dialog, WM_PREVIEW_FULL, 0, 0);
}
