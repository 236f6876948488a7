/*
 * Subclasses a child control so that it shows the preview and turns drags into pans, with the
 * DialogRecord in the window's user data linking the two. Rendering and painting are separate:
 * RenderPreview composes and invalidates the pane, and a later WM_PAINT hands the pixels to the
 * host's displayPixels. The handlers report to the state machine through ApplyPreviewEvent, so
 * that input dispatched from inside a running render changes its state instead of nesting another.
 * The pane holds a bare pointer to the record, so DetachPreviewPane has to run before the record
 * goes away.
 */
#include "ui/PreviewPane.h"

#include "preview/PreviewComposition.h"
#include "preview/ViewGeometry.h"
#include "ui/PreviewPixelMap.h"

namespace {

// The halves are signed: while the pane holds the capture, the pointer can be left of it or above
// it, and 0xFFFB has to read as -5, not 65531.
int16 MouseX(LPARAM lParam) { return static_cast<int16>(LOWORD(lParam)); }
int16 MouseY(LPARAM lParam) { return static_cast<int16>(HIWORD(lParam)); }

DialogRecord* PaneRecord(HWND pane) {
  return reinterpret_cast<DialogRecord*>(GetWindowLongPtrA(pane, GWLP_USERDATA));
}

// A pane without a record is the control it was made as.
LRESULT ControlProc(HWND pane, DialogRecord* record, UINT message, WPARAM wParam,
                    LPARAM lParam) {
  WNDPROC previous = record != nullptr ? record->previousPaneProc : nullptr;
  // The class still names the control's own procedure, because subclassing replaced only this
  // window's. Asking the window instead could return PreviewPaneProc and recurse without end.
  if (previous == nullptr)
    previous = reinterpret_cast<WNDPROC>(GetClassLongPtrA(pane, GCLP_WNDPROC));
  return CallWindowProcA(previous, pane, message, wParam, lParam);
}

void Attach(HWND pane, DialogRecord* record) {
  if (record == nullptr) return;
  record->pane = pane;
  record->paneCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_SIZEALL));
  record->dragging = false;
  SetWindowLongPtrA(pane, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(record));
}

void ButtonDown(HWND pane, DialogRecord* record, LPARAM lParam) {
  SetCursor(record->paneCursor);
  ApplyPreviewEvent(record, GetParent(pane), PreviewEvent::ButtonDown);
  // With the capture, moves and the button-up reach the pane even after the pointer has left it,
  // so a drag cannot miss its end.
  SetCapture(pane);
  record->lastX = MouseX(lParam);
  record->lastY = MouseY(lParam);
  record->dragging = true;
}

void MouseMove(HWND pane, DialogRecord* record, LPARAM lParam) {
  SetCursor(record->paneCursor);
  if (!record->dragging) return;
  const int16 x = MouseX(lParam);
  const int16 y = MouseY(lParam);
  // Each move pans by the distance since the last one: from (10, 10) to (14, 7) is 4 and -3. The
  // position is stored before any render, since messages dispatched during the render may bring
  // further moves here.
  PanBy(record->instance, x - record->lastX, y - record->lastY);
  record->lastY = y;
  record->lastX = x;
  // A move that reaches us from inside a running render must not start a
  // second render on top of it: that one stops and shows the new view next.
  if (PreviewRenderRunning(record)) {
    ApplyPreviewEvent(record, GetParent(pane), PreviewEvent::ViewChanged);
    return;
  }
  RenderPreview(0, record, pane);
}

void ButtonUp(HWND pane, DialogRecord* record) {
  ReleaseCapture();
  record->dragging = false;
  // With no render running, this asks for a full render, which replaces the plain ones shown
  // during the drag.
  ApplyPreviewEvent(record, GetParent(pane), PreviewEvent::ButtonUp);
}

}  // namespace

// Renders nothing itself: when idle the event asks for a posted request, and during a render it
// marks that render to be restarted.
void RequestFullRender(HWND dialog) {
  DialogRecord* record = DialogRecordOf(dialog);
  if (record != nullptr) ApplyPreviewEvent(record, dialog, PreviewEvent::FullWanted);
}

void SubclassPreviewPane(HWND dialog, int controlId, WPARAM wParam, DialogRecord* record) {
  HWND pane = GetDlgItem(dialog, controlId);
  if (pane == nullptr) return;
  // The old procedure is read before it is replaced, and the attach message goes out last, because
  // only PreviewPaneProc understands it.
  record->previousPaneProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(pane, GWLP_WNDPROC));
  SetWindowLongPtrA(pane, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PreviewPaneProc));
  SendMessageA(pane, WM_PREVIEW_ATTACH, wParam, reinterpret_cast<LPARAM>(record));
}

void DetachPreviewPane(DialogRecord* record) {
  HWND pane = record->pane;
  if (pane == nullptr) return;
  // Clearing the pane first makes a second call return at once, so the dialog's end and the pane's
  // WM_NCDESTROY may both detach.
  record->pane = nullptr;
  record->dragging = false;
  if (PaneRecord(pane) == record) SetWindowLongPtrA(pane, GWLP_USERDATA, 0);
  // Whoever subclassed the pane after us keeps our procedure in its chain,
  // which then passes everything to the control.
  if (GetWindowLongPtrA(pane, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(PreviewPaneProc))
    SetWindowLongPtrA(pane, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(record->previousPaneProc));
}

LRESULT CALLBACK PreviewPaneProc(HWND pane, UINT message, WPARAM wParam, LPARAM lParam) {
  // Has to come before the record is looked up, since until this message the pane has none.
  if (message == WM_PREVIEW_ATTACH) {
    Attach(pane, reinterpret_cast<DialogRecord*>(lParam));
    return 1;
  }
  DialogRecord* record = PaneRecord(pane);
  if (record == nullptr) return ControlProc(pane, nullptr, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    // The control still needs its last message for its own cleanup, so its procedure is kept here
    // and called after the detach.
    const WNDPROC previous = record->previousPaneProc;
    DetachPreviewPane(record);
    return CallWindowProcA(previous, pane, message, wParam, lParam);
  }
  switch (message) {
    case WM_PAINT: PaintPreview(record->instance, pane); return 1;
    // A nonzero answer ends the cursor handling; otherwise the default processing could put the
    // class cursor back.
    case WM_SETCURSOR: SetCursor(record->paneCursor); return 1;
    default: break;
  }
  // Once the dialog has ended, the preview is gone: the mouse starts nothing.
  if (record->ended) return ControlProc(pane, record, message, wParam, lParam);
  switch (message) {
    case WM_LBUTTONDOWN: ButtonDown(pane, record, lParam); return 1;
    case WM_MOUSEMOVE: MouseMove(pane, record, lParam); return 1;
    case WM_LBUTTONUP: ButtonUp(pane, record); return 1;
    default: return ControlProc(pane, record, message, wParam, lParam);
  }
}

void PaintPreview(InstanceData* instance, HWND pane) {
  PAINTSTRUCT paint;
  // BeginPaint and EndPaint run even when there is nothing to draw: they validate the update
  // region, without which Windows would keep sending WM_PAINT.
  HDC context = BeginPaint(pane, &paint);
  // Zeroed because the release below also runs when the condition fails before BuildPreviewPixels
  // was called.
  PreviewPixels pixels{};
  const FilterRecord* record = instance != nullptr ? instance->filterRecord : nullptr;
  if (context != nullptr && record != nullptr && record->displayPixels != nullptr &&
      BuildPreviewPixels(instance, &pixels)) {
    record->displayPixels(&pixels.map, &pixels.map.bounds, 0, 0, context);
  }
  ReleasePreviewPixels(&pixels);
  EndPaint(pane, &paint);
}

void EndPreview(DialogRecord* record) {
  ReleasePreviewRenderer(&record->renderer);
  FreePreviewBuffers(record->instance);
}

void RenderPreview(int full, DialogRecord* record, HWND pane) {
  HWND dialog = GetParent(pane);
  // Has to precede the composing: the stop poll dispatches nothing while the state is idle, so the
  // render could not be interrupted.
  ApplyPreviewEvent(record, dialog, PreviewEvent::RenderBegins);
  ComposePreview(record->instance, full, &record->renderer);
  InvalidateRect(pane, nullptr, FALSE);
  // Reads the state the handlers left during the render, and so comes last: a restart or rezoom
  // becomes its follow-up request here.
  ApplyPreviewEvent(record, dialog, PreviewEvent::RenderEnds);
}
