#include "ui/FilterDialog.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "api/Version.h"
#include "preview/PreviewComposition.h"
#include "preview/ViewGeometry.h"
#include "resources/ResourceIds.h"
#include "ui/BrightnessControls.h"
#include "ui/MessageQueue.h"
#include "ui/PreviewPane.h"
#include "ui/PreviewState.h"

namespace {

InstanceData* dialogInstance;
int16 savedBrightness;
// Set only by the dialog's own ways out (OK, Cancel, closing).
bool dialogEnded;

constexpr int16 LowestZoomLevel = -10;

Parameters* DialogParameters() {
  return dialogInstance != nullptr ? ParametersOf(dialogInstance->filterRecord) : nullptr;
}

HWND Pane(HWND dialog) { return GetDlgItem(dialog, IDC_PREVIEW); }

void RecordProxyRect(HWND dialog) {
  RECT frame;
  GetWindowRect(Pane(dialog), &frame);
  POINT topLeft{frame.left, frame.top};
  POINT bottomRight{frame.right, frame.bottom};
  ScreenToClient(dialog, &topLeft);
  ScreenToClient(dialog, &bottomRight);
  dialogInstance->proxyRect = Rect{static_cast<int16>(topLeft.y), static_cast<int16>(topLeft.x),
                                   static_cast<int16>(bottomRight.y),
                                   static_cast<int16>(bottomRight.x)};
}

BOOL InitDialog(HWND dialog, InstanceData* instance) {
  dialogInstance = instance;
  Parameters* parameters = DialogParameters();
  savedBrightness = parameters != nullptr ? parameters->brightness : DefaultBrightness;
  SetWindowTextA(dialog, "Spectravelle " SPECTRAVELLE_VERSION_TEXT);
  CentreWindow(dialog);
  SubclassPreviewPane(dialog, IDC_PREVIEW, 0, instance);
  RecordProxyRect(dialog);
  AllocPreviewBuffers(instance);
  InitPreview(instance);
  SetBrightnessRange(dialog);
  if (parameters != nullptr) ShowInitialBrightness(dialog, parameters);
  RenderPreview(0, instance, Pane(dialog));
  PostMessageA(dialog, WM_PREVIEW_FULL, 0, 0);
  return TRUE;
}

// A command that would end the dialog waits until the render under it has
// stopped; the render sees the stop at its next poll.
bool DeferWhileRendering(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (PreviewState != PreviewRendering && !PreviewRenderRunning()) return false;
  PreviewState = PreviewStop;
  PostMessageA(dialog, message, wParam, lParam);
  return true;
}

void EndFilterDialog(HWND dialog, int16 result, bool restore, INT_PTR endValue) {
  *dialogInstance->result = result;
  Parameters* parameters = DialogParameters();
  if (restore && parameters != nullptr) parameters->brightness = savedBrightness;
  EndPreview(dialogInstance);
  dialogEnded = true;
  EndDialog(dialog, endValue);
}

// What the edit box shows is what is applied, also when OK comes while the
// box still has the focus.
void Confirm(HWND dialog) {
  Parameters* parameters = DialogParameters();
  if (parameters != nullptr) CommitBrightnessEdit(dialog, parameters);
  EndFilterDialog(dialog, 0, false, IDOK);
}

void ShowZoomLabel(HWND dialog) {
  const double percent = 100.0 / ZoomFactor(dialogInstance);
  char text[16];
  std::snprintf(text, sizeof text, "%d%%", static_cast<int>(std::floor(percent + 0.5)));
  SetDlgItemTextA(dialog, IDC_ZOOM_LABEL, text);
}

BOOL Zoom(HWND dialog, int step) {
  if (dialogInstance->zoomLevel == INT16_MAX && step > 0) return TRUE;
  dialogInstance->zoomLevel = static_cast<int16>(dialogInstance->zoomLevel + step);
  if (dialogInstance->zoomLevel < LowestZoomLevel) {
    dialogInstance->zoomLevel = LowestZoomLevel;
    return TRUE;
  }
  ShowZoomLabel(dialog);
  if (PreviewState == PreviewRendering || PreviewRenderRunning()) {
    if (PreviewState == PreviewRendering) PreviewState = PreviewRezoom;
    return FALSE;
  }
  RenderPreview(0, dialogInstance, Pane(dialog));
  RenderPreview(1, dialogInstance, Pane(dialog));
  return TRUE;
}

BOOL Command(HWND dialog, WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (id == IDC_BRIGHTNESS_EDIT) {
    Parameters* parameters = DialogParameters();
    if (parameters == nullptr) return FALSE;
    if (code == EN_KILLFOCUS) return CommitBrightnessEdit(dialog, parameters);
    return BrightnessEditChanged(dialog, parameters);
  }
  if (code != 0) return FALSE;
  switch (id) {
    case IDOK:
      if (!DeferWhileRendering(dialog, WM_COMMAND, wParam, lParam)) Confirm(dialog);
      return TRUE;
    case IDCANCEL:
      if (!DeferWhileRendering(dialog, WM_COMMAND, wParam, lParam))
        EndFilterDialog(dialog, userCanceledErr, true, IDCANCEL);
      return TRUE;
    case IDC_ZOOM_IN: return Zoom(dialog, -1);
    case IDC_ZOOM_OUT: return Zoom(dialog, +1);
    default: return FALSE;
  }
}

BOOL Close(HWND dialog, WPARAM wParam, LPARAM lParam) {
  if (DeferWhileRendering(dialog, WM_CLOSE, wParam, lParam)) return FALSE;
  EndFilterDialog(dialog, userCanceledErr, true, LOWORD(wParam));
  return TRUE;
}

// A request taken while a render runs would start a render inside it; the
// running one stops instead and the request follows it.
BOOL RenderRequest(HWND dialog, UINT message) {
  RemoveWaitingMessages(message);
  const int full = message == WM_PREVIEW_FULL;
  if (PreviewRenderRunning()) {
    if (PreviewState == PreviewRendering) PreviewState = full ? PreviewRestart : PreviewRezoom;
    return TRUE;
  }
  RenderPreview(full, dialogInstance, Pane(dialog));
  return TRUE;
}

// A dialog that was never created, or whose loop ended on a quit message or
// on its window being destroyed, was confirmed by nobody, whatever the last
// render left in the result word: it ends as Cancel does.
void AbandonDialog(InstanceData* instance) {
  *instance->result = userCanceledErr;
  Parameters* parameters = DialogParameters();
  if (dialogInstance == instance && parameters != nullptr) parameters->brightness = savedBrightness;
}

}  // namespace

INT_PTR CALLBACK FilterDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) return InitDialog(dialog, reinterpret_cast<InstanceData*>(lParam));
  // Ending the dialog moves the focus off the edit box, whose notification
  // would take its text again after Cancel has put the brightness back.
  if (dialogInstance == nullptr || dialogEnded) return FALSE;
  switch (message) {
    case WM_COMMAND: return Command(dialog, wParam, lParam);
    case WM_HSCROLL: {
      Parameters* parameters = DialogParameters();
      return parameters != nullptr &&
             BrightnessTrackbarMoved(dialog, reinterpret_cast<HWND>(lParam), parameters);
    }
    case WM_CLOSE: return Close(dialog, wParam, lParam);
    case WM_PREVIEW_FULL:
    case WM_PREVIEW_PLAIN: return RenderRequest(dialog, message);
    default: return FALSE;
  }
}

bool ShowFilterDialog(HINSTANCE module, InstanceData* instance) {
  const FilterRecord* record = instance->filterRecord;
  const auto* platform = static_cast<const PlatformData*>(record->platformData);
  HWND owner = platform != nullptr ? reinterpret_cast<HWND>(platform->hwnd) : nullptr;
  dialogEnded = false;
  // A Unicode dialog shows the template's Japanese captions on every system
  // code page; an ANSI one would turn them into question marks.
  DialogBoxParamW(module, MAKEINTRESOURCEW(IDD_FILTER_DIALOG), owner, FilterDialogProc,
                  reinterpret_cast<LPARAM>(instance));
  PreviewState = PreviewIdle;
  // Every way out frees the buffers, also one the dialog's handlers never saw.
  EndPreview(instance);
  if (!dialogEnded) AbandonDialog(instance);
  dialogInstance = nullptr;
  if (!dialogEnded) return false;
  return *instance->result == 0;
}
