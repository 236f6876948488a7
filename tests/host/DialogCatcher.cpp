#include "DialogCatcher.h"

#include <windows.h>

namespace {

DialogCatcher* active = nullptr;
HHOOK hook = nullptr;

// The static control that holds a message box's text.
constexpr int messageTextId = 0xFFFF;

bool IsDialog(HWND window) {
  char className[16] = {};
  GetClassNameA(window, className, sizeof className);
  return std::string(className) == "#32770";
}

bool Known(const std::vector<void*>& windows, HWND window) {
  for (void* known : windows)
    if (known == window) return true;
  return false;
}

// Counted when created; read and closed once, at the first activation.
LRESULT CALLBACK OnCbt(int code, WPARAM wParam, LPARAM lParam) {
  HWND window = reinterpret_cast<HWND>(wParam);
  if (active != nullptr && code == HCBT_CREATEWND && IsDialog(window)) active->windows.push_back(window);
  if (active != nullptr && code == HCBT_ACTIVATE && Known(active->windows, window) &&
      !Known(active->closed, window)) {
    active->closed.push_back(window);
    char text[1024] = {};
    GetDlgItemTextA(window, messageTextId, text, sizeof text);
    char caption[256] = {};
    GetWindowTextA(window, caption, sizeof caption);
    active->texts.push_back(text);
    active->captions.push_back(caption);
    // The button for message boxes and the filter dialog; a box without
    // buttons (the about box) closes on WM_CLOSE, which comes too late for
    // a window that the button has already ended.
    PostMessageA(window, WM_COMMAND, WPARAM(active->button), 0);
    PostMessageA(window, WM_CLOSE, 0, 0);
  }
  return CallNextHookEx(hook, code, wParam, lParam);
}

}  // namespace

DialogCatcher::DialogCatcher(int closeWith) : button(closeWith) {
  active = this;
  hook = SetWindowsHookExA(WH_CBT, OnCbt, nullptr, GetCurrentThreadId());
}

DialogCatcher::~DialogCatcher() {
  UnhookWindowsHookEx(hook);
  hook = nullptr;
  active = nullptr;
}
