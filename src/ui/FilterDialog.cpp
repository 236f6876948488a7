#include "ui/FilterDialog.h"

#include <cmath>
#include <cstdint>

#include "api/Version.h"
#include "preview/PreviewComposition.h"
#include "preview/ViewGeometry.h"
#include "resources/ResourceIds.h"
#include "ui/BrightnessControls.h"
#include "ui/DialogRecord.h"
#include "ui/MessageQueue.h"
#include "ui/PreviewPane.h"
#include "ui/PreviewState.h"

namespace {

constexpr int16 LowestZoomLevel = -10;

Parameters* DialogParameters(const DialogRecord* record) {
  return ParametersOf(record->instance->filterRecord);
}

HWND Pane(HWND dialog) { return GetDlgItem(dialog, IDC_PREVIEW); }

void RecordProxyRect(HWND dialog, InstanceData* instance) {
  RECT frame;
  GetWindowRect(Pane(dialog), &frame);
  POINT topLeft{frame.left, frame.top};
  POINT bottomRight{frame.right, frame.bottom};
  ScreenToClient(dialog, &topLeft);
  ScreenToClient(dialog, &bottomRight);
  instance->proxyRect = Rect{static_cast<int16>(topLeft.y), static_cast<int16>(topLeft.x),
                             static_cast<int16>(bottomRight.y), static_cast<int16>(bottomRight.x)};
}

BOOL InitDialog(HWND dialog, DialogRecord* record) {
  // A dialog made without a record (by anyone but ShowFilterDialog) stays
  // inert: it answers no message.
  if (record == nullptr) return TRUE;
  SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(record));
  InstanceData* instance = record->instance;
  Parameters* parameters = DialogParameters(record);
  SetWindowTextA(dialog, "Spectravelle " SPECTRAVELLE_VERSION_TEXT);
  CentreWindow(dialog);
  SubclassPreviewPane(dialog, IDC_PREVIEW, 0, record);
  RecordProxyRect(dialog, instance);
  AllocPreviewBuffers(instance);
  InitPreview(instance);
  SetBrightnessRange(dialog);
  if (parameters != nullptr) ShowInitialBrightness(dialog, parameters);
  RenderPreview(0, record, Pane(dialog));
  PostMessageA(dialog, WM_PREVIEW_FULL, 0, 0);
  return TRUE;
}

// A command that would end the dialog waits until the render under it has
// stopped; the render sees the stop at its next poll.
bool DeferWhileRendering(DialogRecord* record, HWND dialog, UINT message, WPARAM wParam,
                         LPARAM lParam) {
  if (!PreviewRenderRunning(record)) return false;
  ApplyPreviewEvent(record, dialog, PreviewEvent::EndWanted);
  PostMessageA(dialog, message, wParam, lParam);
  return true;
}

void EndFilterDialog(DialogRecord* record, HWND dialog, int16 result, bool restore,
                     INT_PTR endValue) {
  *record->instance->result = result;
  Parameters* parameters = DialogParameters(record);
  if (restore && parameters != nullptr) parameters->brightness = record->savedBrightness;
  EndPreview(record);
  // A click in the pane may have left the state at a stop with no render.
  ApplyPreviewEvent(record, dialog, PreviewEvent::DialogEnds);
  record->ended = true;
  EndDialog(dialog, endValue);
}

// What the edit box shows is what is applied, also when OK comes while the
// box still has the focus.
void Confirm(DialogRecord* record, HWND dialog) {
  Parameters* parameters = DialogParameters(record);
  if (parameters != nullptr) CommitBrightnessEdit(dialog, parameters);
  EndFilterDialog(record, dialog, 0, false, IDOK);
}

void ShowZoomLabel(HWND dialog, const InstanceData* instance) {
  const double percent = 100.0 / ZoomFactor(instance);
  char text[16];
  // USER32's formatter: the C runtime's would bring its floating-point
  // conversions into the DLL for an integer.
  wsprintfA(text, "%d%%", static_cast<int>(std::floor(percent + 0.5)));
  SetDlgItemTextA(dialog, IDC_ZOOM_LABEL, text);
}

BOOL Zoom(DialogRecord* record, HWND dialog, int step) {
  InstanceData* instance = record->instance;
  if (instance->zoomLevel == INT16_MAX && step > 0) return TRUE;
  instance->zoomLevel = static_cast<int16>(instance->zoomLevel + step);
  if (instance->zoomLevel < LowestZoomLevel) {
    instance->zoomLevel = LowestZoomLevel;
    return TRUE;
  }
  ShowZoomLabel(dialog, instance);
  if (PreviewRenderRunning(record)) {
    ApplyPreviewEvent(record, dialog, PreviewEvent::ViewChanged);
    return FALSE;
  }
  RenderPreview(0, record, Pane(dialog));
  RenderPreview(1, record, Pane(dialog));
  return TRUE;
}

BOOL Command(DialogRecord* record, HWND dialog, WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (id == IDC_BRIGHTNESS_EDIT) {
    Parameters* parameters = DialogParameters(record);
    if (parameters == nullptr) return FALSE;
    if (code == EN_KILLFOCUS) return CommitBrightnessEdit(dialog, parameters);
    return BrightnessEditChanged(dialog, parameters);
  }
  if (code != 0) return FALSE;
  switch (id) {
    case IDOK:
      if (!DeferWhileRendering(record, dialog, WM_COMMAND, wParam, lParam))
        Confirm(record, dialog);
      return TRUE;
    case IDCANCEL:
      if (!DeferWhileRendering(record, dialog, WM_COMMAND, wParam, lParam))
        EndFilterDialog(record, dialog, userCanceledErr, true, IDCANCEL);
      return TRUE;
    case IDC_ZOOM_IN: return Zoom(record, dialog, -1);
    case IDC_ZOOM_OUT: return Zoom(record, dialog, +1);
    default: return FALSE;
  }
}

BOOL Close(DialogRecord* record, HWND dialog, WPARAM wParam, LPARAM lParam) {
  if (DeferWhileRendering(record, dialog, WM_CLOSE, wParam, lParam)) return FALSE;
  EndFilterDialog(record, dialog, userCanceledErr, true, LOWORD(wParam));
  return TRUE;
}

// A request taken while a render runs would start a render inside it; the
// running one stops instead and the request follows it.
BOOL RenderRequest(DialogRecord* record, HWND dialog, UINT message) {
  RemoveWaitingMessages(message);
  const int full = message == WM_PREVIEW_FULL;
  if (PreviewRenderRunning(record)) {
    ApplyPreviewEvent(record, dialog,
                      full ? PreviewEvent::FullWanted : PreviewEvent::ViewChanged);
    return TRUE;
  }
  RenderPreview(full, record, Pane(dialog));
  return TRUE;
}

// The dialog lets go of its record, and the pane of it too: whatever
// reaches either window from now on finds none.
void Detach(DialogRecord* record, HWND dialog) {
  DetachPreviewPane(record);
  SetWindowLongPtrW(dialog, DWLP_USER, 0);
}

}  // namespace

INT_PTR CALLBACK FilterDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) return InitDialog(dialog, reinterpret_cast<DialogRecord*>(lParam));
  DialogRecord* record = DialogRecordOf(dialog);
  if (record == nullptr) return FALSE;
  if (message == WM_DESTROY) {
    Detach(record, dialog);
    return FALSE;
  }
  // Ending the dialog moves the focus off the edit box, whose notification
  // would take its text again after Cancel has put the brightness back.
  if (record->ended) return FALSE;
  switch (message) {
    case WM_COMMAND: return Command(record, dialog, wParam, lParam);
    case WM_HSCROLL: {
      Parameters* parameters = DialogParameters(record);
      return parameters != nullptr &&
             BrightnessTrackbarMoved(dialog, reinterpret_cast<HWND>(lParam), parameters);
    }
    case WM_CLOSE: return Close(record, dialog, wParam, lParam);
    case WM_PREVIEW_FULL:
    case WM_PREVIEW_PLAIN: return RenderRequest(record, dialog, message);
    default: return FALSE;
  }
}

bool ShowFilterDialog(HINSTANCE module, InstanceData* instance, RecordAreaRender render) {
  const FilterRecord* record = instance->filterRecord;
  const auto* platform = static_cast<const PlatformData*>(record->platformData);
  HWND owner = platform != nullptr ? reinterpret_cast<HWND>(platform->hwnd) : nullptr;
  // This dialog's alone, fresh for each opening; it outlives both windows,
  // which are destroyed before DialogBoxParamW returns.
  DialogRecord session{};
  session.instance = instance;
  Parameters* parameters = ParametersOf(record);
  session.savedBrightness = parameters != nullptr ? parameters->brightness : DefaultBrightness;
  session.renderer.render = render;
  session.renderer.poll = &PumpPreviewMessages;
  session.renderer.pollContext = &session;
  // A Unicode dialog shows the template's Japanese captions on every system
  // code page; an ANSI one would turn them into question marks.
  DialogBoxParamW(module, MAKEINTRESOURCEW(IDD_FILTER_DIALOG), owner, FilterDialogProc,
                  reinterpret_cast<LPARAM>(&session));
  // Every way out frees the buffers, also one the dialog's handlers never saw.
  EndPreview(&session);
  if (!session.ended) {
    // A dialog that was never created, or whose loop ended on a quit
    // message or on its window being destroyed, was confirmed by nobody,
    // whatever the last render left in the result word: it ends as Cancel
    // does.
    *instance->result = userCanceledErr;
    if (parameters != nullptr) parameters->brightness = session.savedBrightness;
    return false;
  }
  return *instance->result == 0;
}
