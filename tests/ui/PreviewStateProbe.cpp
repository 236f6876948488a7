// The test build's seam: a read-only view of a dialog's preview state for
// test hosts that drive the real dialog, read from the record the window
// holds. Linked into SpectravelleProbe.8bf only, never into the plug-in that
// ships.
#include <windows.h>

#include "ui/DialogRecord.h"

// -1 for a window that holds no record: not a filter dialog, one not yet
// initialised, or one that has let go of its record.
extern "C" __declspec(dllexport) int SpectravellePreviewStateForTests(HWND dialog) {
  const DialogRecord* record = DialogRecordOf(dialog);
  return record != nullptr ? record->preview.state : -1;
}
