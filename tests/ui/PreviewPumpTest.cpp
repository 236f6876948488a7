// The stop poll against a real message queue and real windows.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "ui/PreviewState.h"

namespace {

// A message that reached RecordingProc, in the order of arrival. What the pump takes without
// dispatching never gets here.
struct Seen {
  HWND window;
  UINT message;
};

// Global because a window procedure has no access to the fixture. SetUp empties it before each
// test.
std::vector<Seen> dispatched;
// What the test window does when it receives WM_HSCROLL: a trackbar move
// during a render makes the dialog ask for a stop this way.
int stateOnScroll = PreviewRestart;
// Messages that the next paint posts to its own window, once. This lets a test queue messages
// while the pump is already running.
std::vector<UINT> postOnPaint;

// Records the messages the tests post and passes the others on unrecorded, so that whatever the
// window system sends by itself can't upset the exact comparisons. WM_CLOSE must be among the
// recorded ones: DefWindowProcA would destroy a window that later tests still use.
LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      dispatched.push_back({window, message});
      PAINTSTRUCT paint;
      // BeginPaint validates the window. Without it the system would report WM_PAINT again and
      // again, and Drain would not end.
      BeginPaint(window, &paint);
      EndPaint(window, &paint);
      for (UINT posted : postOnPaint) PostMessageA(window, posted, 0, 0);
      postOnPaint.clear();
      return 0;
    }
    case WM_HSCROLL:
      dispatched.push_back({window, message});
      PreviewState = stateOnScroll;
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
    // Drain comes before the clearing, since the messages it dispatches are recorded too.
    Drain();
    dispatched.clear();
    stateOnScroll = PreviewRestart;
  }

  void TearDown() override {
    PreviewState = PreviewIdle;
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
  // A close gets special handling during a render; when idle it must stay in its place like the
  // other message.
  PostMessageA(windows[0], WM_CLOSE, 0, 0);
  PreviewState = PreviewIdle;
  EXPECT_EQ(PumpPreviewMessages(), 0);
  EXPECT_TRUE(dispatched.empty());
  const std::vector<MSG> left = Remaining();
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0].message, WM_USER + 1u);
  EXPECT_EQ(left[1].message, static_cast<UINT>(WM_CLOSE));
}

TEST_F(PumpTest, RenderingWithAnEmptyQueueGoesOn) {
  PreviewState = PreviewRendering;
  EXPECT_EQ(PumpPreviewMessages(), 0);
  EXPECT_EQ(PreviewState, PreviewRendering);
  EXPECT_TRUE(dispatched.empty());
}

TEST_F(PumpTest, DispatchesUntilAHandlerAsksForAStop) {
  // The paint comes first because nothing is posted yet; it posts the
  // trackbar move and a message that must stay for the dialog's own loop.
  InvalidateRect(windows[0], nullptr, FALSE);
  postOnPaint = {WM_HSCROLL, WM_USER + 2};
  PreviewState = PreviewRendering;
  // The pump has to look at PreviewState after each dispatch. The paint leaves it at
  // PreviewRendering, the scroll turns it into PreviewRestart, and the third message is not taken
  // any more.
  EXPECT_EQ(PumpPreviewMessages(), 1);
  EXPECT_EQ(DispatchedMessages(), (std::vector<UINT>{WM_PAINT, WM_HSCROLL}));
  EXPECT_EQ(PreviewState, PreviewRestart);
  const std::vector<MSG> left = Remaining();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].message, WM_USER + 2u);
}

TEST_F(PumpTest, EveryStopStateEndsThePump) {
  for (int stop : {PreviewStop, PreviewRestart, PreviewRezoom}) {
    dispatched.clear();
    stateOnScroll = stop;
    PostMessageA(windows[0], WM_USER + 1, 0, 0);
    PostMessageA(windows[1], WM_HSCROLL, 0, 0);
    PostMessageA(windows[0], WM_USER + 2, 0, 0);
    // Needed in each pass, because the handler left the previous stop state behind. The call of
    // Remaining at the end of a pass likewise removes the WM_USER + 2 that would otherwise lead
    // the next one.
    PreviewState = PreviewRendering;
    EXPECT_EQ(PumpPreviewMessages(), 1) << "state " << stop;
    EXPECT_EQ(DispatchedMessages(), (std::vector<UINT>{WM_USER + 1, WM_HSCROLL}));
    EXPECT_EQ(Remaining().size(), 1u);
  }
}

TEST_F(PumpTest, AHandlerThatKeepsRenderingDoesNotStopIt) {
  // The handler writes the state but leaves it at PreviewRendering, so handling a scroll message
  // is not in itself a reason to stop.
  stateOnScroll = PreviewRendering;
  PostMessageA(windows[0], WM_HSCROLL, 0, 0);
  PostMessageA(windows[1], WM_USER + 1, 0, 0);
  PreviewState = PreviewRendering;
  EXPECT_EQ(PumpPreviewMessages(), 0);
  EXPECT_EQ(DispatchedMessages(), (std::vector<UINT>{WM_HSCROLL, WM_USER + 1}));
  EXPECT_TRUE(Remaining().empty());
}

TEST_F(PumpTest, KeysAreTranslatedIntoCharacters) {
  PostMessageA(windows[0], WM_KEYDOWN, 'A', 0x001E0001);
  PreviewState = PreviewRendering;
  // Translating the key posts WM_CHAR to the same queue, and the pump must go on until it has
  // dispatched that as well. Both messages therefore appear after a single call.
  EXPECT_EQ(PumpPreviewMessages(), 0);
  EXPECT_EQ(DispatchedMessages(), (std::vector<UINT>{WM_KEYDOWN, WM_CHAR}));
}

TEST_F(PumpTest, CloseDropsTheRenderRequestsAndIsPostedAgain) {
  PostMessageA(windows[0], WM_PREVIEW_FULL, 0, 0);
  // The two parameters are arbitrary values, there to show that the close posted again carries
  // what the first one did.
  PostMessageA(windows[0], WM_CLOSE, 0x1234, 0x5678);
  PostMessageA(windows[0], WM_PREVIEW_FULL, 0, 0);
  PostMessageA(windows[1], WM_PREVIEW_PLAIN, 0, 0);
  PostMessageA(windows[1], WM_PREVIEW_FULL, 0, 0);
  PostMessageA(windows[1], WM_USER + 1, 0, 0);
  PreviewState = PreviewRendering;
  EXPECT_EQ(PumpPreviewMessages(), 1);
  // The request in front of the close was dispatched; the close was not.
  EXPECT_EQ(DispatchedMessages(), (std::vector<UINT>{WM_PREVIEW_FULL}));
  // The state does not change here; only the return value of 1 tells the caller to stop.
  EXPECT_EQ(PreviewState, PreviewRendering);
  const std::vector<MSG> left = Remaining();
  // Of the six messages one was dispatched and three render requests behind the close were
  // dropped, for both windows. WM_USER + 1 now precedes the close, which went to the back of the
  // queue.
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0].message, WM_USER + 1u);
  EXPECT_EQ(left[1].message, static_cast<UINT>(WM_CLOSE));
  EXPECT_EQ(left[1].hwnd, windows[0]);
  EXPECT_EQ(left[1].wParam, 0x1234u);
  EXPECT_EQ(left[1].lParam, 0x5678);
}

TEST_F(PumpTest, QuitIsKeptForTheHostsLoop) {
  PostQuitMessage(7);
  PreviewState = PreviewRendering;
  EXPECT_EQ(PumpPreviewMessages(), 1);
  MSG message;
  // The filter takes nothing but the quit message. Removing it also keeps it away from the tests
  // that follow, and the 7 shows that the exit code survived.
  ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(message.wParam, 7u);
}

}  // namespace
