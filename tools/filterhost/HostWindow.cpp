/*
 * Wraps the few Win32 calls that plug-in dialogs depend on. The owner window travels as an
 * intptr_t, with 0 for none, so that callers need no Windows types.
 */
#include "HostWindow.h"

#include <windows.h>
#include <commctrl.h>

void RegisterCommonControls() {
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
}

intptr_t CreateOwnerWindow() {
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "FilterHostOwner";
  // The result goes unchecked because a class that is missing makes CreateWindowExA return null,
  // which reaches the caller as 0.
  RegisterClassA(&windowClass);
  HWND window = CreateWindowExA(0, "FilterHostOwner", "filterhost", WS_OVERLAPPEDWINDOW,
                                CW_USEDEFAULT, CW_USEDEFAULT, 640, 480, nullptr, nullptr,
                                windowClass.hInstance, nullptr);
  return reinterpret_cast<intptr_t>(window);
}

void DestroyOwnerWindow(intptr_t window) {
  if (window != 0) DestroyWindow(reinterpret_cast<HWND>(window));
}

// Creates a real popup of the system's STATIC class, which needs no registration, and destroys it
// without showing it.
bool WindowsCanBeShown() {
  HWND probe = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, GetModuleHandleW(nullptr),
                               nullptr);
  if (probe == nullptr) return false;
  DestroyWindow(probe);
  return true;
}
