#include "ui/AboutBox.h"

#include <windows.h>

#include "api/Version.h"
#include "resources/ResourceIds.h"
#include "ui/FilterDialog.h"

namespace {

// Wide text, so that the copyright sign shows on every system code page.
const wchar_t AboutText[] =
    L"Spectravelle\n"
    L"\n"
    L"" SPECTRAVELLE_VERSION_TEXT L"\n"
    L"\n"
    L"\u00A9 2026 Tavrok\n"
    L"\n"
    L"Fourier Transform";

}  // namespace

INT_PTR CALLBACK AboutDialogProc(HWND box, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      SetDlgItemTextW(box, IDC_ABOUT_TEXT, AboutText);
      CentreWindow(box);
      return TRUE;
    case WM_PAINT:
      UpdateWindow(box);
      return FALSE;
    case WM_COMMAND:
      // Enter and Escape arrive here; the box has no button to close.
      return TRUE;
    case WM_LBUTTONDOWN:
    case WM_CLOSE:
      EndDialog(box, LOWORD(wParam));
      return TRUE;
    default:
      return FALSE;
  }
}

void ShowAboutBox(HINSTANCE module, AboutRecord* record) {
  const auto* platform =
      record != nullptr ? static_cast<const PlatformData*>(record->platformData) : nullptr;
  HWND owner = platform != nullptr ? reinterpret_cast<HWND>(platform->hwnd) : nullptr;
  // A Unicode dialog shows the template's Japanese captions on every system
  // code page; an ANSI one would turn them into question marks.
  DialogBoxParamW(module, MAKEINTRESOURCEW(IDD_ABOUT_BOX), owner, AboutDialogProc, 0);
}
