// The pane's hold on the dialog's record, in real windows: a pane without a
// record is the static control it was made as, and a pane that has let go of
// its record never touches it again.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "resources/ResourceIds.h"
#include "ui/DialogRecord.h"
#include "ui/PreviewPane.h"

namespace {

std::string TextOf(HWND window) {
  char text[32] = {};
  SendMessageA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
  return text;
}

// What a user's mouse does to the pane. A move with the button down would
// pan and render if the pane still acted on the record: the record's
// instance has no filter record, so that render would fault.
void Mouse(HWND pane) {
  SendMessageA(pane, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
  SendMessageA(pane, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, 15));
  SendMessageA(pane, WM_LBUTTONUP, 0, MAKELPARAM(20, 15));
}

void Drain() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

class PreviewPane : public ::testing::Test {
 protected:
  void SetUp() override {
    dialog = CreateWindowA("STATIC", "dialog", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
    pane = CreateWindowA("STATIC", "", WS_CHILD | SS_NOTIFY, 10, 10, 64, 64, dialog,
                         reinterpret_cast<HMENU>(IDC_PREVIEW), GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(pane, nullptr);
    record.instance = &instance;
    controlProc = GetWindowLongPtrA(pane, GWLP_WNDPROC);
  }
  void TearDown() override {
    DestroyWindow(dialog);
    Drain();
  }

  HWND dialog = nullptr;
  HWND pane = nullptr;
  LONG_PTR controlProc = 0;
  InstanceData instance{};
  DialogRecord record{};
};

TEST_F(PreviewPane, WithoutARecordItIsTheControlItWasMadeAs) {
  // The pane's procedure in place, but no record attached.
  SetWindowLongPtrA(pane, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PreviewPaneProc));
  SendMessageA(pane, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("control"));
  EXPECT_EQ(TextOf(pane), "control");
  Mouse(pane);
  EXPECT_NE(GetCapture(), pane);
  InvalidateRect(pane, nullptr, FALSE);
  UpdateWindow(pane);
  SetWindowLongPtrA(pane, GWLP_WNDPROC, controlProc);
}

TEST_F(PreviewPane, OnceDetachedItLeavesTheRecordAlone) {
  SubclassPreviewPane(dialog, IDC_PREVIEW, 0, &record);
  ASSERT_EQ(record.pane, pane);
  SendMessageA(pane, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
  EXPECT_EQ(record.preview.state, PreviewStop);
  EXPECT_TRUE(record.dragging);
  EXPECT_EQ(GetCapture(), pane);
  ReleaseCapture();

  DetachPreviewPane(&record);
  EXPECT_EQ(record.pane, nullptr);
  EXPECT_FALSE(record.dragging);
  EXPECT_EQ(GetWindowLongPtrA(pane, GWLP_WNDPROC), controlProc);
  record.preview = {PreviewRendering, 1};
  Mouse(pane);
  EXPECT_EQ(record.preview.state, PreviewRendering);
  EXPECT_EQ(record.preview.renders, 1);
  EXPECT_NE(GetCapture(), pane);
  SendMessageA(pane, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("control"));
  EXPECT_EQ(TextOf(pane), "control");
  // A second detach finds nothing to let go of.
  DetachPreviewPane(&record);
}

TEST_F(PreviewPane, APaneDestroyedOnItsOwnLetsGoOfTheRecord) {
  SubclassPreviewPane(dialog, IDC_PREVIEW, 0, &record);
  ASSERT_EQ(record.pane, pane);
  DestroyWindow(pane);
  EXPECT_EQ(record.pane, nullptr);
  DetachPreviewPane(&record);
}

}  // namespace
