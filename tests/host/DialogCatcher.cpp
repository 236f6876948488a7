#include "DialogCatcher.h"

#include <windows.h>

#include "resources/ResourceIds.h"

namespace {

DialogCatcher* active = nullptr;
HHOOK hook = nullptr;
HHOOK messageHook = nullptr;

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

// The closing button, taken from the queue once the dialog has initialised
// its controls: the filter dialog's brightness box is read, and typed into
// when asked, before the button reaches the dialog.
LRESULT CALLBACK OnMessage(int code, WPARAM wParam, LPARAM lParam) {
  const MSG* message = reinterpret_cast<const MSG*>(lParam);
  if (active != nullptr && code == HC_ACTION && wParam == PM_REMOVE &&
      message->message == WM_COMMAND && message->lParam == 0 &&
      LOWORD(message->wParam) == active->button && Known(active->closed, message->hwnd) &&
      GetDlgItem(message->hwnd, IDC_BRIGHTNESS_EDIT) != nullptr) {
    char brightness[16] = {};
    GetDlgItemTextA(message->hwnd, IDC_BRIGHTNESS_EDIT, brightness, sizeof brightness);
    active->brightness.push_back(brightness);
    if (!active->typedBrightness.empty())
      SetDlgItemTextA(message->hwnd, IDC_BRIGHTNESS_EDIT, active->typedBrightness.c_str());
  }
  return CallNextHookEx(messageHook, code, wParam, lParam);
}

}  // namespace

DialogCatcher::DialogCatcher(int closeWith) : button(closeWith) {
  active = this;
  hook = SetWindowsHookExA(WH_CBT, OnCbt, nullptr, GetCurrentThreadId());
  messageHook = SetWindowsHookExA(WH_GETMESSAGE, OnMessage, nullptr, GetCurrentThreadId());
}

DialogCatcher::~DialogCatcher() {
  UnhookWindowsHookEx(messageHook);
  messageHook = nullptr;
  UnhookWindowsHookEx(hook);
  hook = nullptr;
  active = nullptr;
}
