// Each opening of the filter dialog has a state of its own: nothing of one
// session reaches the next in the same process, and messages that reach the
// dialog or its pane before the dialog has its state or after it has let go
// of it change nothing.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "DialogHost.h"
#include "DialogTrace.h"
#include "FilterDialogFixture.h"

namespace {

using ::testing::ElementsAre;

void PressInThePane(DialogHost& h) {
  SendMessageA(h.Control(IDC_PREVIEW), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 30));
}

struct FirstSession {
  const char* name;
  std::vector<DialogHost::Step> steps;
  bool created;
  int16 result;
};

void PrintTo(const FirstSession& session, std::ostream* out) { *out << session.name; }

class SessionsInOneProcess : public FilterDialogTest,
                             public ::testing::WithParamInterface<FirstSession> {};

TEST_P(SessionsInOneProcess, TheNextSessionStartsClean) {
  const FirstSession& first = GetParam();
  if (!first.created) host.SetOwner(reinterpret_cast<HWND>(0x7654321));
  EXPECT_EQ(host.Run(first.steps), first.result);
  if (!first.created) host.stateAtDestroy = PreviewIdle;  // there was no dialog to destroy

  // The plug-in stays loaded; a second filter run opens the dialog again.
  DialogHost next(ImageWidth, ImageHeight);
  size_t mark = 0;
  const int16 result = next.Run(
      {[&](DialogHost& h) {
         EXPECT_EQ(h.stateAfterInit, PreviewIdle);
         EXPECT_TRUE(h.fullWaitingAfterInit);
         EXPECT_THAT(Trace(h), ElementsAre("full done"));
         EXPECT_EQ(h.PreviewState(), PreviewIdle);
         EXPECT_EQ(h.Text(IDC_ZOOM_LABEL), "100%");
         // No button went down in this session: a move drags nothing.
         const double row = h.Instance()->centreRow;
         const double column = h.Instance()->centreColumn;
         SendMessageA(h.Control(IDC_PREVIEW), WM_MOUSEMOVE, 0, MAKELPARAM(70, 60));
         EXPECT_EQ(h.Instance()->centreRow, row);
         EXPECT_EQ(h.Instance()->centreColumn, column);
         EXPECT_EQ(h.PreviewState(), PreviewIdle);
         mark = h.events.size();
         h.PressKey(h.Control(IDC_BRIGHTNESS_SLIDER), VK_RIGHT);
       },
       [&](DialogHost& h) {
         // The brightness renders at once: no stop was left standing.
         EXPECT_THAT(Trace(h, mark), ElementsAre("full done"));
         h.Click(h.Control(IDOK));
       }});
  EXPECT_EQ(result, 0);
  EXPECT_EQ(next.Brightness()->brightness, 51);
  ExpectNothingLeft(next);
}

INSTANTIATE_TEST_SUITE_P(
    After, SessionsInOneProcess,
    ::testing::Values(
        FirstSession{"CancelDuringARender",
                     {[](DialogHost& h) {
                       h.OnNextPoll([&h] { h.Click(h.Control(IDCANCEL)); });
                       h.PressKey(h.Control(IDC_BRIGHTNESS_SLIDER), VK_RIGHT);
                     }},
                     true, userCanceledErr},
        FirstSession{"OkDuringARender",
                     {[](DialogHost& h) {
                       h.OnNextPoll([&h] { h.Click(h.Control(IDOK)); });
                       h.PressKey(h.Control(IDC_BRIGHTNESS_SLIDER), VK_RIGHT);
                     }},
                     true, 0},
        // The button goes down in the pane and the dialog ends before it
        // comes up: a drag is under way, and the state is a stop.
        FirstSession{"CancelWithTheButtonHeldInThePane",
                     {[](DialogHost& h) {
                       PressInThePane(h);
                       EXPECT_EQ(h.PreviewState(), PreviewStop);
                       h.Click(h.Control(IDCANCEL));
                     }},
                     true, userCanceledErr},
        FirstSession{"AFailedStart", {}, false, userCanceledErr}),
    [](const ::testing::TestParamInfo<FirstSession>& info) { return info.param.name; });

// What reaches the dialog and its pane outside the life of the dialog's
// state: all that a user or a host could send. A close request left
// unanswered becomes a Cancel that the dialog's loop takes later, as it
// should: only a dialog that has ended is sent one.
void SendEverything(HWND dialog, bool close) {
  HWND pane = GetDlgItem(dialog, IDC_PREVIEW);
  SendMessageA(pane, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 30));
  SendMessageA(pane, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(60, 50));
  SendMessageA(pane, WM_LBUTTONUP, 0, MAKELPARAM(60, 50));
  SendMessageA(pane, WM_SETCURSOR, WPARAM(pane), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  InvalidateRect(pane, nullptr, FALSE);
  UpdateWindow(pane);
  SendMessageA(dialog, WM_PREVIEW_PLAIN, 0, 0);
  SendMessageA(dialog, WM_PREVIEW_FULL, 0, 0);
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_ZOOM_IN, 0), 0);
  SendMessageA(dialog, WM_HSCROLL, 0, LPARAM(GetDlgItem(dialog, IDC_BRIGHTNESS_SLIDER)));
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
  if (close) SendMessageA(dialog, WM_CLOSE, 0, 0);
}

// What the messages must leave as it was.
struct Seen {
  int polls, planesDone;
  size_t paints;
  double row, column;
  int16 zoom, brightness;
};

Seen SeenBy(const DialogHost& h) {
  const InstanceData* instance = h.Instance();
  return {h.polls,           h.planesDone,          h.paints.size(), instance->centreRow,
          instance->centreColumn, instance->zoomLevel, h.Brightness()->brightness};
}

void ExpectUnchanged(const Seen& before, const Seen& after) {
  EXPECT_EQ(after.polls, before.polls);
  EXPECT_EQ(after.planesDone, before.planesDone);
  EXPECT_EQ(after.paints, before.paints);
  EXPECT_EQ(after.row, before.row);
  EXPECT_EQ(after.column, before.column);
  EXPECT_EQ(after.zoom, before.zoom);
  EXPECT_EQ(after.brightness, before.brightness);
}

TEST_F(FilterDialogTest, MessagesBeforeTheDialogHasItsStateChangeNothing) {
  size_t before = 0;
  host.beforeInit = [&](HWND dialog) {
    // The pane is not yet the preview's: the control alone answers.
    SendEverything(dialog, false);
    before = host.events.size();
  };
  size_t mark = 0;
  const int16 result = host.Run(
      {[&](DialogHost& h) {
         for (size_t i = 0; i < before; ++i) {
           EXPECT_EQ(h.events[i].polls, 0) << Describe(h.events[i]);
           EXPECT_EQ(h.events[i].planesDone, 0) << Describe(h.events[i]);
         }
         // The dialog opened as any other: one full render, at 100%.
         EXPECT_THAT(Trace(h, before), ElementsAre("full done"));
         EXPECT_EQ(h.Text(IDC_ZOOM_LABEL), "100%");
         EXPECT_EQ(h.Instance()->zoomLevel, 1);
         mark = h.events.size();
         h.PressKey(h.Control(IDC_BRIGHTNESS_SLIDER), VK_RIGHT);
       },
       [&](DialogHost& h) {
         EXPECT_THAT(Trace(h, mark), ElementsAre("full done"));
         h.Click(h.Control(IDOK));
       }});
  EXPECT_EQ(result, 0);
  EXPECT_EQ(host.Brightness()->brightness, 51);
}

struct LateMessages {
  const char* name;
  UINT after;  // the dialog's message after which everything is sent
  int16 result;
};

void PrintTo(const LateMessages& late, std::ostream* out) { *out << late.name; }

class MessagesAfterTheEnd : public FilterDialogTest,
                            public ::testing::WithParamInterface<LateMessages> {};

TEST_P(MessagesAfterTheEnd, ChangeNothing) {
  const LateMessages late = GetParam();
  bool sent = false;
  Seen before{}, after{};
  int stateSeen = PreviewIdle;
  host.afterMessage = [&](HWND dialog, UINT message, WPARAM wParam) {
    const bool ended = message == WM_COMMAND && LOWORD(wParam) == IDOK;
    if (sent || (message != late.after && !(late.after == WM_COMMAND && ended))) return;
    sent = true;
    stateSeen = DialogHost::StateOf(dialog);
    before = SeenBy(host);
    SendEverything(dialog, true);
    after = SeenBy(host);
  };
  std::vector<DialogHost::Step> steps{[](DialogHost& h) { h.Click(h.Control(IDOK)); }};
  // The host's own end of the dialog: the window destroyed under it, and a
  // message that wakes the dialog's loop to find it gone.
  if (late.result != 0)
    steps = {[](DialogHost& h) {
      DestroyWindow(h.Dialog());
      PostMessageA(nullptr, WM_NULL, 0, 0);
    }};
  EXPECT_EQ(host.Run(steps), late.result);
  ASSERT_TRUE(sent);
  ExpectUnchanged(before, after);
  // Destroyed, the dialog holds its record no more.
  if (late.after == WM_DESTROY) {
    EXPECT_EQ(stateSeen, NoDialogRecord);
  }
  EXPECT_EQ(host.Brightness()->brightness, 50);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MessagesAfterTheEnd,
    ::testing::Values(
        // Ended, the windows not yet destroyed.
        LateMessages{"OkTaken", WM_COMMAND, 0},
        LateMessages{"DestroyedAfterOk", WM_DESTROY, 0},
        // Destroyed before any of its ways out ran.
        LateMessages{"DestroyedByTheHost", WM_DESTROY, userCanceledErr}),
    [](const ::testing::TestParamInfo<LateMessages>& info) { return info.param.name; });

// An about box opened over the filter dialog while it renders, as a host
// might: what the timer that closes it saw.
struct AboutOver {
  HWND dialog, box;
  int boxState, dialogState;
};
AboutOver aboutOver;

BOOL CALLBACK FindTheAboutBox(HWND window, LPARAM) {
  char name[16] = {};
  GetClassNameA(window, name, sizeof name);
  if (window == aboutOver.dialog || std::strcmp(name, "#32770") != 0) return TRUE;
  aboutOver.box = window;
  return FALSE;
}

void CALLBACK CloseTheAboutBox(HWND, UINT, UINT_PTR timer, DWORD) {
  EnumThreadWindows(GetCurrentThreadId(), FindTheAboutBox, 0);
  if (aboutOver.box == nullptr) return;  // not up yet
  KillTimer(nullptr, timer);
  aboutOver.boxState = DialogHost::StateOf(aboutOver.box);
  aboutOver.dialogState = DialogHost::StateOf(aboutOver.dialog);
  PostMessageA(aboutOver.box, WM_CLOSE, 0, 0);
}

TEST_F(FilterDialogTest, AnAboutBoxOverARenderingDialogSharesNothingWithIt) {
  aboutOver = AboutOver{nullptr, nullptr, 0, 0};
  size_t mark = 0;
  const int16 result = host.Run(
      {[&](DialogHost& h) {
         mark = h.events.size();
         h.OnNextPoll([&h] {
           aboutOver.dialog = h.Dialog();
           SetTimer(nullptr, 0, 10, CloseTheAboutBox);
           h.AboutOwnedBy(h.Dialog());
         });
         h.PressKey(h.Control(IDC_BRIGHTNESS_SLIDER), VK_RIGHT);
       },
       [&](DialogHost& h) {
         ASSERT_NE(aboutOver.box, nullptr);
         EXPECT_FALSE(IsWindow(aboutOver.box));
         EXPECT_EQ(aboutOver.boxState, NoDialogRecord);
         EXPECT_EQ(aboutOver.dialogState, PreviewRendering);
         // The render under the box went on to its end.
         EXPECT_THAT(Trace(h, mark), ElementsAre("full done", "pump close"));
         EXPECT_EQ(h.PreviewState(), PreviewIdle);
         mark = h.events.size();
         h.PressKey(h.Control(IDC_BRIGHTNESS_SLIDER), VK_RIGHT);
       },
       [&](DialogHost& h) {
         EXPECT_THAT(Trace(h, mark), ElementsAre("full done"));
         h.Click(h.Control(IDOK));
       }});
  EXPECT_EQ(result, 0);
  EXPECT_EQ(host.Brightness()->brightness, 52);
}

}  // namespace
