// The stop poll against a real message queue and real windows.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "ui/DialogRecord.h"
#include "ui/PreviewState.h"

namespace {

// A message that reached RecordingProc, in the order of arrival. What the pump takes without
// dispatching never gets here.
struct Seen {
  HWND window;
  UINT message;
};

std::vector<Seen> dispatched;
// The record of the dialog whose render polls, and that of another one.
DialogRecord rendering{};
DialogRecord other{};
// What the test window does when it receives WM_HSCROLL: a trackbar move
// during a render makes the dialog ask for a stop this way, in its own
// record.
PreviewState stateOnScroll = PreviewRestart;
DialogRecord* scrolled = &rendering;
// Messages that the next paint posts to its own window, once. This lets a test queue messages
// while the pump is already running.
std::vector<UINT> postOnPaint;

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      dispatched.push_back({window, message});
      PAINTSTRUCT paint;
      BeginPaint(window, &paint);
      EndPaint(window, &paint);
      for (UINT posted : postOnPaint) PostMessageA(window, posted, 0, 0);
      postOnPaint.clear();
      return 0;
    }
    case WM_HSCROLL:
      dispatched.push_back({window, message});
      scrolled->preview.state = stateOnScroll;
      return 0;
    case WM_CHAR:
    case WM_KEYDOWN:
    case WM_CLOSE:
    case WM_USER + 1:
    case WM_USER + 2:
    case WM_PREVIEW_FULL:
    case WM_PREVIEW_PLAIN:
      dispatched.push_back({window, message});
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

class PumpTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = RecordingProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "PumpTestWindow";
    RegisterClassA(&windowClass);
    // Shown windows, so that invalidating one queues a paint. Made once:
    // mapping and unmapping windows under X is slow.
    for (HWND& window : windows)
      window = CreateWindowA("PumpTestWindow", "pump", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10,
                             120, 80, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  }

  static void TearDownTestSuite() {
    for (HWND window : windows) DestroyWindow(window);
    Drain();
  }

  void SetUp() override {
    for (HWND window : windows) ASSERT_NE(window, nullptr);
    Drain();
    dispatched.clear();
    stateOnScroll = PreviewRestart;
    scrolled = &rendering;
    rendering = DialogRecord{};
    other = DialogRecord{};
  }

  // A render of the dialog of `rendering` is on the stack.
  static void StartRender() { rendering.preview = {PreviewRendering, 1}; }

  void TearDown() override {
    Drain();
  }

  // Lets every pending message, paints included, reach its window.
  static void Drain() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  }

  // Takes every posted message left in the queue, without dispatching it.
  static std::vector<MSG> Remaining() {
    std::vector<MSG> left;
    MSG message;
    // Paints are left out because the window system can ask for one at any time, while the tests
    // count only what they posted. Taking the messages also empties the queue for whatever
    // follows.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD))
      if (message.message != WM_PAINT) left.push_back(message);
    return left;
  }

  // Drops the windows, so a test can compare the order of messages with a plain list.
  static std::vector<UINT> DispatchedMessages() {
    std::vector<UINT> messages;
    for (const Seen& seen : dispatched) messages.push_back(seen.message);
    return messages;
  }

  // Two windows, so that tests can show the pump serving the whole thread and not just one window.
  static HWND windows[2];
};

HWND PumpTest::windows[2];

TEST_F(PumpTest, IdleLeavesTheQueueUntouched) {
  PostMessageA(windows[0], WM_USER + 1, 0, 0);
  PostMessageA(windows[0], WM_CLOSE, 0, 0);
  EXPECT_EQ(PumpPreviewMessages(&rendering), 0);
  EXPECT_TRUE(dispatched.empty());
  const std::vector<MSG> left = Remaining();
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0].message, WM_USER + 1u);
  EXPECT_EQ(left[1].message, static_cast<UINT>(WM_CLOSE));
}

// A poll handed no record is no dialog's: whatever another dialog renders,
// it leaves the queue alone.
TEST_F(PumpTest, WithoutARecordLeavesTheQueueUntouched) {
  PostMessageA(windows[0], WM_USER + 1, 0, 0);
  StartRender();
  EXPECT_EQ(PumpPreviewMessages(nullptr), 0);
  EXPECT_TRUE(dispatched.empty());
  EXPECT_EQ(Remaining().size(), 1u);
}

// Each dialog's poll reads the record it is handed and no other.
TEST_F(PumpTest, ReadsOnlyTheRecordItIsHanded) {
  // A stop asked for in another dialog's record does not end this pump.
  StartRender();
  other.preview = {PreviewRendering, 1};
  scrolled = &other;
  PostMessageA(windows[0], WM_HSCROLL, 0, 0);
  PostMessageA(windows[1], WM_USER + 1, 0, 0);
  EXPECT_EQ(PumpPreviewMessages(&rendering), 0);
  EXPECT_EQ(DispatchedMessages(), (std::vector<UINT>{WM_HSCROLL, WM_USER + 1}));
  EXPECT_EQ(rendering.preview.state, PreviewRendering);
  EXPECT_EQ(other.preview.state, PreviewRestart);

  // Another dialog's render does not make an idle one's poll take messages.
  dispatched.clear();
  rendering = DialogRecord{};
  other.preview = {PreviewRendering, 1};
  PostMessageA(windows[0], WM_USER + 2, 0, 0);
  EXPECT_EQ(PumpPreviewMessages(&rendering), 0);
  EXPECT_TRUE(dispatched.empty());
  EXPECT_EQ(Remaining().size(), 1u);
}

TEST_F(PumpTest, RenderingWithAnEmptyQueueGoesOn) {
  StartRender();
  EXPECT_EQ(PumpPreviewMessages(&rendering), 0);
  EXPECT_EQ(rendering.preview.state, PreviewRendering);
  EXPECT_TRUE(dispatched.empty());
}

TEST_F(PumpTest, DispatchesUntilAHandlerAsksForAStop) {
  // The paint comes first because nothing is posted yet; it posts the
  // trackbar move and a message that must stay for the dialog's own loop.
  InvalidateRect(windows[0], nullptr, FALSE);
  postOnPaint = {WM_HSCROLL, WM_USER + 2};
  StartRender();
  EXPECT_EQ(PumpPreviewMessages(&rendering), 1);
  EXPECT_EQ(DispatchedMessages(), (std::vector<UINT>{WM_PAINT, WM_HSCROLL}));
  EXPECT_EQ(rendering.preview.state, PreviewRestart);
  const std::vector<MSG> left = Remaining();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].message, WM_USER + 2u);
}

TEST_F(PumpTest, EveryStopStateEndsThePump) {
  for (PreviewState stop : {PreviewStop, PreviewRestart, PreviewRezoom}) {
    dispatched.clear();
    stateOnScroll = stop;
    PostMessageA(windows[0], WM_USER + 1, 0, 0);
    PostMessageA(windows[1], WM_HSCROLL, 0, 0);
    PostMessageA(windows[0], WM_USER + 2, 0, 0);
    StartRender();
    EXPECT_EQ(PumpPreviewMessages(&rendering), 1) << "state " << stop;
    EXPECT_EQ(DispatchedMessages(), (std::vector<UINT>{WM_USER + 1, WM_HSCROLL}));
    EXPECT_EQ(Remaining().size(), 1u);
  }
}

TEST_F(PumpTest, AHandlerThatKeepsRenderingDoesNotStopIt) {
  stateOnScroll = PreviewRendering;
  PostMessageA(windows[0], WM_HSCROLL, 0, 0);
  PostMessageA(windows[1], WM_USER + 1, 0, 0);
  StartRender();
  EXPECT_EQ(PumpPreviewMessages(&rendering), 0);
  EXPECT_EQ(DispatchedMessages(), (std::vector<UINT>{WM_HSCROLL, WM_USER + 1}));
  EXPECT_TRUE(Remaining().empty());
}

TEST_F(PumpTest, KeysAreTranslatedIntoCharacters) {
  PostMessageA(windows[0], WM_KEYDOWN, 'A', 0x001E0001);
  StartRender();
  EXPECT_EQ(PumpPreviewMessages(&rendering), 0);
  EXPECT_EQ(DispatchedMessages(), (std::vector<UINT>{WM_KEYDOWN, WM_CHAR}));
}

TEST_F(PumpTest, CloseDropsTheRenderRequestsAndIsPostedAgain) {
  PostMessageA(windows[0], WM_PREVIEW_FULL, 0, 0);
  PostMessageA(windows[0], WM_CLOSE, 0x1234, 0x5678);
  PostMessageA(windows[0], WM_PREVIEW_FULL, 0, 0);
  PostMessageA(windows[1], WM_PREVIEW_PLAIN, 0, 0);
  PostMessageA(windows[1], WM_PREVIEW_FULL, 0, 0);
  PostMessageA(windows[1], WM_USER + 1, 0, 0);
  StartRender();
  EXPECT_EQ(PumpPreviewMessages(&rendering), 1);
  // The request in front of the close was dispatched; the close was not.
  EXPECT_EQ(DispatchedMessages(), (std::vector<UINT>{WM_PREVIEW_FULL}));
  EXPECT_EQ(rendering.preview.state, PreviewRendering);
  const std::vector<MSG> left = Remaining();
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0].message, WM_USER + 1u);
  EXPECT_EQ(left[1].message, static_cast<UINT>(WM_CLOSE));
  EXPECT_EQ(left[1].hwnd, windows[0]);
  EXPECT_EQ(left[1].wParam, 0x1234u);
  EXPECT_EQ(left[1].lParam, 0x5678);
}

TEST_F(PumpTest, QuitIsKeptForTheHostsLoop) {
  PostQuitMessage(7);
  StartRender();
  EXPECT_EQ(PumpPreviewMessages(&rendering), 1);
  MSG message;
  ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(message.wParam, 7u);
}

}  // namespace
