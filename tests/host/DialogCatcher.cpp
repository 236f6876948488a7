#include "DialogCatcher.h"

#include <windows.h>

namespace {

DialogCatcher* active = nullptr;
HHOOK hook = nullptr;

// The static control that holds a message box's text.
constexpr int messageTextId = 0xFFFF;

LRESULT CALLBACK OnCbt(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE && active != nullptr) {
    HWND window = reinterpret_cast<HWND>(wParam);
    char className[16] = {};
    GetClassNameA(window, className, sizeof className);
    if (std::string(className) == "#32770") {
      char text[1024] = {};
      GetDlgItemTextA(window, messageTextId, text, sizeof text);
      char caption[256] = {};
      GetWindowTextA(window, caption, sizeof caption);
      active->texts.push_back(text);
      active->captions.push_back(caption);
      PostMessageA(window, WM_COMMAND, WPARAM(active->button), 0);
    }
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
