// The real about box of the real DLL.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "DialogHost.h"
#include "resources/ResourceIds.h"

namespace {

std::wstring AboutText(HWND box) {
  wchar_t text[256] = {};
  GetDlgItemTextW(box, IDC_ABOUT_TEXT, text, 256);
  return text;
}

// Takes client coordinates, while SendClick wants screen pixels.
void ClickAt(HWND box, POINT point) {
  ClientToScreen(box, &point);
  SendClick(point);
}

// The window rectangle is in screen coordinates; the centre is turned back into the box's own,
// because ClickAt converts them again.
POINT TextCentre(HWND box) {
  RECT text;
  GetWindowRect(GetDlgItem(box, IDC_ABOUT_TEXT), &text);
  POINT centre{(text.left + text.right) / 2, (text.top + text.bottom) / 2};
  ScreenToClient(box, &centre);
  return centre;
}

// One way to close the box; the name becomes the last part of the test's name, so it must hold no
// spaces.
struct AboutClick {
  const char* name;
  std::function<void(HWND box)> close;
};

class AboutBox : public ::testing::TestWithParam<AboutClick> {};

// About blocks while the box is open, and the steps run from its idle messages. What one step
// posts is handled before the next step runs, so each step sees the effect of the one before.
TEST_P(AboutBox, StaysOpenForEnterAndEscapeAndClosesOnAClick) {
  DialogHost host(64, 64);
  int stepsRun = 0;
  HWND shown = nullptr;
  host.About({[&](DialogHost& h) {
                ++stepsRun;
                shown = h.Dialog();
                EXPECT_EQ(AboutText(shown),
                          L"Spectravelle\n\n1.0.6\n\n\u00A9 2026 Tavrok\n\nFourier Transform");
                RECT desktop, own;
                GetWindowRect(GetDesktopWindow(), &desktop);
                GetWindowRect(shown, &own);
                // Centred across, and a third of the free height from the top: on a 1024 by 768
                // desktop a 300 by 200 box would lie at 362, 189.
                EXPECT_EQ(own.left, (desktop.left + desktop.right - (own.right - own.left)) / 2);
                EXPECT_EQ(own.top, (desktop.top + desktop.bottom - (own.bottom - own.top)) / 3);
                PostMessageA(shown, WM_KEYDOWN, VK_RETURN, 1);
                // The top two bits mark the key as previously down and now released, as in a real
                // key-up message.
                PostMessageA(shown, WM_KEYUP, VK_RETURN, 0xC0000001);
              },
              [&](DialogHost& h) {
                ++stepsRun;
                EXPECT_TRUE(IsWindowVisible(h.Dialog()));
                PostMessageA(h.Dialog(), WM_KEYDOWN, VK_ESCAPE, 1);
                PostMessageA(h.Dialog(), WM_KEYUP, VK_ESCAPE, 0xC0000001);
              },
              [&](DialogHost& h) {
                ++stepsRun;
                EXPECT_TRUE(IsWindowVisible(h.Dialog()));
                GetParam().close(h.Dialog());
              }});
  // Checks inside a step that did not run would pass unnoticed, so the steps are counted.
  EXPECT_EQ(stepsRun, 3);
  // About has returned, and the handle kept from the first step must no longer name a window.
  EXPECT_FALSE(IsWindow(shown));
  EXPECT_THAT(host.failures, ::testing::IsEmpty());
  // Enter and Escape reached the box as commands, and it kept them.
  int commands = 0;
  // Adds 1 for each recorded command. The dialog manager turns Enter into IDOK and Escape into
  // IDCANCEL, and a further such command from the closing click would make the count 3.
  for (const DialogEvent& event : host.events) commands += event.message == WM_COMMAND;
  EXPECT_EQ(commands, 2);
}

INSTANTIATE_TEST_SUITE_P(Clicks, AboutBox,
                         ::testing::Values(
                             AboutClick{"OnTheText",
                                        [](HWND box) { ClickAt(box, TextCentre(box)); }},
                             AboutClick{"BesideTheText", [](HWND box) { ClickAt(box, {3, 3}); }},
                             // Alt+F4: the system's close request, although
                             // the box has no system menu.
                             AboutClick{"CloseRequest",
                                        [](HWND box) {
                                          // Default handling turns this into WM_CLOSE.
                                          PostMessageA(box, WM_SYSCOMMAND, SC_CLOSE, 0);
                                        }}),
                         [](const ::testing::TestParamInfo<AboutClick>& info) {
                           return info.param.name;
                         });

}  // namespace
