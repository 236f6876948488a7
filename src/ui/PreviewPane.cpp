#include "ui/PreviewPane.h"

#include "preview/PreviewComposition.h"
#include "preview/ViewGeometry.h"
#include "ui/PreviewPixelMap.h"
#include "ui/PreviewState.h"

namespace {

WNDPROC previousPaneProc;
InstanceData* paneInstance;
HCURSOR paneCursor;
bool dragging;
int16 lastX;
int16 lastY;
int renderDepth;
PreviewRenderer renderer{&PumpPreviewMessages, {}};

int16 MouseX(LPARAM lParam) { return static_cast<int16>(LOWORD(lParam)); }
int16 MouseY(LPARAM lParam) { return static_cast<int16>(HIWORD(lParam)); }

void ButtonDown(HWND pane, LPARAM lParam) {
  SetCursor(paneCursor);
  PreviewState = PreviewStop;
  SetCapture(pane);
  lastX = MouseX(lParam);
  lastY = MouseY(lParam);
  dragging = true;
}

void MouseMove(HWND pane, LPARAM lParam) {
  SetCursor(paneCursor);
  if (!dragging || paneInstance == nullptr) return;
  const int16 x = MouseX(lParam);
  const int16 y = MouseY(lParam);
  PanBy(paneInstance, x - lastX, y - lastY);
  lastY = y;
  lastX = x;
  // A move that reaches us from inside a running render must not start a
  // second render on top of it: that one stops and shows the new view next.
  if (renderDepth > 0) {
    if (PreviewState == PreviewRendering) PreviewState = PreviewRezoom;
    return;
  }
  RenderPreview(0, paneInstance, pane);
}

void ButtonUp(HWND pane) {
  ReleaseCapture();
  dragging = false;
  if (renderDepth > 0) {
    if (PreviewState == PreviewRendering) PreviewState = PreviewRestart;
    return;
  }
  // No render runs: a click without a move left the state at PreviewStop,
  // which would keep later brightness changes from updating the preview.
  PreviewState = PreviewIdle;
  PostMessageA(GetParent(pane), WM_PREVIEW_FULL, 0, 0);
}

}  // namespace

bool PreviewRenderRunning() { return renderDepth > 0; }

void RequestFullRender(HWND dialog) {
  if (PreviewState == PreviewIdle)
    PostMessageA(dialog, WM_PREVIEW_FULL, 0, 0);
  else if (PreviewState == PreviewRendering)
    PreviewState = PreviewRestart;
}

void SubclassPreviewPane(HWND dialog, int controlId, WPARAM wParam, InstanceData* instance) {
  HWND pane = GetDlgItem(dialog, controlId);
  if (pane == nullptr) return;
  previousPaneProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(pane, GWLP_WNDPROC));
  SetWindowLongPtrA(pane, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PreviewPaneProc));
  SendMessageA(pane, WM_PREVIEW_ATTACH, wParam, reinterpret_cast<LPARAM>(instance));
}

LRESULT CALLBACK PreviewPaneProc(HWND pane, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PREVIEW_ATTACH:
      paneCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_SIZEALL));
      paneInstance = reinterpret_cast<InstanceData*>(lParam);
      dragging = false;
      return 1;
    case WM_PAINT: PaintPreview(paneInstance, pane); return 1;
    case WM_SETCURSOR: SetCursor(paneCursor); return 1;
    case WM_LBUTTONDOWN: ButtonDown(pane, lParam); return 1;
    case WM_MOUSEMOVE: MouseMove(pane, lParam); return 1;
    case WM_LBUTTONUP: ButtonUp(pane); return 1;
    default: return CallWindowProcA(previousPaneProc, pane, message, wParam, lParam);
  }
}

void PaintPreview(InstanceData* instance, HWND pane) {
  PAINTSTRUCT paint;
  HDC context = BeginPaint(pane, &paint);
  PreviewPixels pixels{};
  const FilterRecord* record = instance != nullptr ? instance->filterRecord : nullptr;
  if (context != nullptr && record != nullptr && record->displayPixels != nullptr &&
      BuildPreviewPixels(instance, &pixels)) {
    record->displayPixels(&pixels.map, &pixels.map.bounds, 0, 0, context);
  }
  ReleasePreviewPixels(&pixels);
  EndPaint(pane, &paint);
}

void EndPreview(InstanceData* instance) {
  ReleasePreviewRenderer(&renderer);
  FreePreviewBuffers(instance);
}

void RenderPreview(int full, InstanceData* instance, HWND pane) {
  ++renderDepth;
  PreviewState = PreviewRendering;
  ComposePreview(instance, full, &renderer);
  InvalidateRect(pane, nullptr, FALSE);
  HWND dialog = GetParent(pane);
  if (PreviewState == PreviewRestart) {
    PostMessageA(dialog, WM_PREVIEW_FULL, 0, 0);
  } else if (PreviewState == PreviewRezoom) {
    PostMessageA(dialog, WM_PREVIEW_PLAIN, 0, 0);
    PostMessageA(dialog, WM_PREVIEW_FULL, 0, 0);
  }
  PreviewState = PreviewIdle;
  --renderDepth;
}
