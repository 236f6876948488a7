// The real filter dialog of the real DLL, driven as a user drives it.
#include <windows.h>
#include <commctrl.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "DialogHost.h"
#include "DialogTrace.h"
#include "FilterDialogFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One stored brightness and what the dialog makes of it on opening: a value outside 1 to 100 is
// brought to the nearer end, so a stored 0 shows as 1 and a stored 150 as 100.
struct Opening {
  int stored;
  int shown;
};

class DialogOpening : public FilterDialogTest, public ::testing::WithParamInterface<Opening> {};

// The first step runs when the dialog first falls idle, after the opening render. The second runs
// at a later idle moment, once the pane has been painted, and cancels. The trace is read from the
// first event in both, so a paint that caused another render would show up as a second entry.
TEST_P(DialogOpening, ShowsThePlainImageThenRendersTheSpectrumOnce) {
  const Opening opening = GetParam();
  const int16 result = host.Run(
      {[&](DialogHost& h) {
         char title[64] = {};
         GetWindowTextA(h.Dialog(), title, sizeof title);
         EXPECT_STREQ(title, "Spectravelle 1.0.6");
         RECT desktop, own;
         GetWindowRect(GetDesktopWindow(), &desktop);
         GetWindowRect(h.Dialog(), &own);
         // Centred across the desktop, but with only a third of the spare height above it. On a
         // desktop of 1920 by 1080 at the origin, a dialog of 420 by 480 has its left edge at 750
         // and its top at 200.
         EXPECT_EQ(own.left, (desktop.left + desktop.right - (own.right - own.left)) / 2);
         EXPECT_EQ(own.top, (desktop.top + desktop.bottom - (own.bottom - own.top)) / 3);
         HWND trackbar = h.Control(IDC_BRIGHTNESS_SLIDER);
         EXPECT_EQ(SendMessageA(trackbar, TBM_GETRANGEMIN, 0, 0), 1);
         EXPECT_EQ(SendMessageA(trackbar, TBM_GETRANGEMAX, 0, 0), 100);
         EXPECT_EQ(TrackbarPosition(h), opening.shown);
         EXPECT_EQ(h.Text(IDC_BRIGHTNESS_EDIT), std::to_string(opening.shown));
         // The clamped value is already in the parameter record while the dialog is open, so
         // Cancel has something to undo even if the user touched nothing.
         EXPECT_EQ(h.Brightness()->brightness, opening.shown);
         EXPECT_EQ(h.Text(IDC_ZOOM_LABEL), "100%");
         // The plain render ran inside WM_INITDIALOG and the full one was
         // asked for; it ran once, before the dialog first fell idle.
         EXPECT_EQ(h.stateAfterInit, PreviewIdle);
         EXPECT_TRUE(h.fullWaitingAfterInit);
         // Only the pixels of a PaintRecord matter to ShowsPlainImage, so the other fields are
         // filler around the proxy copied after WM_INITDIALOG. An empty copy would count as not
         // plain and fail here.
         EXPECT_TRUE(ShowsPlainImage(PaintRecord{{}, {}, 0, 0, false, 0, h.proxyAfterInit}));
         EXPECT_THAT(Trace(h), ElementsAre("full done"));
       },
       [&](DialogHost& h) {
         // The pane shows the spectrum once it is painted.
         ASSERT_FALSE(h.paints.empty());
         EXPECT_FALSE(ShowsPlainImage(h.paints.back()));
         EXPECT_THAT(Trace(h), ElementsAre("full done"));
         h.Click(h.Control(IDCANCEL));
       }},
      opening.stored);
  EXPECT_EQ(result, userCanceledErr);
  // Cancel puts back the stored value itself, not the clamped one: 150 comes back as 150 although
  // the dialog showed 100.
  EXPECT_EQ(host.Brightness()->brightness, opening.stored);
  // A rectangle without width asks the host for no image data, so a cancelled run filters nothing.
  const Rect& request = host.record.inRect;
  EXPECT_EQ(request.right - request.left, 0);
}

// Both ends of the range are stored once exactly, to show that they are kept, and a value beyond
// each end shows the clamping.
INSTANTIATE_TEST_SUITE_P(StoredBrightness, DialogOpening,
                         ::testing::Values(Opening{50, 50}, Opening{0, 1}, Opening{150, 100},
                                           Opening{1, 1}, Opening{100, 100}));

TEST_F(FilterDialogTest, HandsTheProxyToDisplayPixels) {
  // The dialog shows itself when its queue first runs empty; its paints come
  // after the first idle moment.
  host.Run({[](DialogHost&) {}, [](DialogHost& h) {
    // These values must be read while the dialog is open: once it has gone, the fixture expects
    // proxyPixels to be null.
    const InstanceData* instance = h.Instance();
    const int32 pw = instance->proxyRect.right - instance->proxyRect.left;
    const int32 ph = instance->proxyRect.bottom - instance->proxyRect.top;
    RECT pane;
    GetWindowRect(h.Control(IDC_PREVIEW), &pane);
    // The proxy has one pixel for each pixel of the pane, so it is painted from row 0 and column 0
    // without scaling or an offset.
    EXPECT_EQ(pw, pane.right - pane.left);
    EXPECT_EQ(ph, pane.bottom - pane.top);
    ASSERT_FALSE(h.paints.empty());
    const PaintRecord& paint = h.paints.back();
    EXPECT_EQ(paint.map.version, 1);
    EXPECT_EQ(paint.map.bounds.top, 0);
    EXPECT_EQ(paint.map.bounds.left, 0);
    EXPECT_EQ(paint.map.bounds.bottom, ph);
    EXPECT_EQ(paint.map.bounds.right, pw);
    EXPECT_EQ(paint.source.bottom, ph);
    EXPECT_EQ(paint.source.right, pw);
    EXPECT_EQ(paint.map.imageMode, 3);
    // The planes are interleaved and the rows have no padding: plane p of pixel (x, y) lies at y *
    // 3 * pw + 3 * x + p. With a pane 200 wide a row takes 600 bytes, and the blue of pixel (1, 0)
    // is byte 5.
    EXPECT_EQ(paint.map.rowBytes, 3 * pw);
    EXPECT_EQ(paint.map.colBytes, 3);
    EXPECT_EQ(paint.map.planeBytes, 1);
    // The host gets the address of the plug-in's own buffer, not of a copy made for the call.
    EXPECT_EQ(paint.map.baseAddr, instance->proxyPixels);
    EXPECT_EQ(paint.map.masks, nullptr);
    EXPECT_EQ(paint.row, 0);
    EXPECT_EQ(paint.column, 0);
    EXPECT_TRUE(paint.context);
    h.Click(h.Control(IDOK));
  }});
  EXPECT_EQ(host.result, 0);
}

// One change of the edit box's text, starting from a brightness of 50. The value in force while
// typing and the value OK applies are separate because text out of range is ignored at first and
// clamped later: "150" leaves 50 standing, then OK makes it 100.
struct Edit {
  const char* how;  // "type" or "paste"
  const char* text;
  int brightness;  // while the box still has the text
  int renders;
  int applied;     // once OK has taken the box's text, clamped to 1 .. 100
};

class BrightnessEdit : public FilterDialogTest, public ::testing::WithParamInterface<Edit> {};

// Input sent in one step is handled by the dialog's loop before the next step runs, so the first
// step only acts and the second one checks. The same split is used by the tests below.
TEST_P(BrightnessEdit, TakesOnlyValuesInRangeThatDifferAndOkAppliesWhatTheBoxShows) {
  const Edit edit = GetParam();
  size_t mark = 0;
  host.Run({[&](DialogHost& h) {
              // Events before this index belong to the opening render and must not count as
              // renders of the edit.
              mark = h.events.size();
              // The comparison goes through std::string because comparing two char pointers would
              // compare addresses, not text.
              if (std::string(edit.how) == "type") h.Type(edit.text);
              else h.Paste(edit.text);
            },
            [&](DialogHost& h) {
              // The box keeps exactly what was entered, even when the value was refused, whereas
              // the trackbar stays with the brightness in force.
              EXPECT_EQ(h.Text(IDC_BRIGHTNESS_EDIT), edit.text);
              EXPECT_EQ(h.Brightness()->brightness, edit.brightness);
              EXPECT_EQ(TrackbarPosition(h), edit.brightness);
              // This holds one "full done" for each expected render; with a count of 0 it is
              // empty, and the trace must then be empty too.
              Words renders(size_t(edit.renders), "full done");
              EXPECT_EQ(Trace(h, mark), renders);
              h.Click(h.Control(IDOK));
            }});
  EXPECT_EQ(host.result, 0);
  EXPECT_EQ(host.Brightness()->brightness, edit.applied);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrightnessEdit,
    ::testing::Values(
        // "1" and "12" are both taken; their two requests run as one render.
        Edit{"type", "12", 12, 1, 12}, Edit{"type", "abc", 50, 0, 50},
        Edit{"paste", "abc", 50, 0, 50}, Edit{"paste", "150", 50, 0, 100},
        Edit{"paste", "0050", 50, 0, 50}, Edit{"paste", "0", 50, 0, 1},
        Edit{"paste", "-7", 50, 0, 1}, Edit{"paste", "100", 100, 1, 100},
        Edit{"paste", "1", 1, 1, 1}, Edit{"paste", " +42", 42, 1, 42},
        Edit{"paste", "42abc", 42, 1, 42},
        // While typing only seven characters are read: these are 0 and
        // 9999999. OK reads the whole box.
        Edit{"paste", "0000000042", 50, 0, 42},
        Edit{"paste", "99999999999999999999", 50, 0, 100}));

// Leaving the edit box takes its text as OK does, and the box then shows the
// brightness in force: what the user sees is what is applied.
struct Commit {
  // Typing takes effect digit by digit, so the brightness before the commit depends on the
  // prefixes in range. For "150" the values 1 and 15 are taken and 150 is refused; leaving the box
  // then changes 15 to 100 and renders. For "77" the value is already in force, so leaving renders
  // nothing.
  const char* text;
  const char* shown;
  int brightness;
  bool renders;  // the commit itself changes the brightness
};

class BrightnessCommit : public FilterDialogTest, public ::testing::WithParamInterface<Commit> {};

TEST_P(BrightnessCommit, LeavingTheEditBoxShowsTheBrightnessInForce) {
  const Commit commit = GetParam();
  size_t mark = 0;
  host.Run({[&](DialogHost& h) {
              SetFocus(h.Control(IDC_BRIGHTNESS_EDIT));
              h.Type(commit.text);
            },
            [&](DialogHost& h) {
              // If the focus were elsewhere, moving it to the zoom button would not make the edit
              // box lose it, and the commit under test would never run.
              ASSERT_EQ(GetFocus(), h.Control(IDC_BRIGHTNESS_EDIT));
              EXPECT_EQ(h.Text(IDC_BRIGHTNESS_EDIT), commit.text);
              // The mark is set after the typing has been rendered, so that only the render caused
              // by leaving the box is counted.
              mark = h.events.size();
              SetFocus(h.Control(IDC_ZOOM_IN));
            },
            [&](DialogHost& h) {
              EXPECT_EQ(h.Text(IDC_BRIGHTNESS_EDIT), commit.shown);
              EXPECT_EQ(h.Brightness()->brightness, commit.brightness);
              EXPECT_EQ(TrackbarPosition(h), commit.brightness);
              EXPECT_EQ(Trace(h, mark), commit.renders ? Words{"full done"} : Words{});
              h.Click(h.Control(IDOK));
            }});
  EXPECT_EQ(host.result, 0);
  EXPECT_EQ(host.Brightness()->brightness, commit.brightness);
}

INSTANTIATE_TEST_SUITE_P(Cases, BrightnessCommit,
                         ::testing::Values(Commit{"500", "100", 100, true},
                                           Commit{"0", "1", 1, true},
                                           Commit{"150", "100", 100, true},
                                           Commit{"abc", "50", 50, false},
                                           Commit{"77", "77", 77, false}));

TEST_F(FilterDialogTest, TrackbarMovesUpdateTheEditBoxAndRender) {
  size_t mark = 0;
  HWND trackbar = nullptr;
  // Builds a step that presses one key. The key is captured by value because the parameter is gone
  // by the time the step runs; mark and trackbar are captured by reference and live until Run has
  // returned.
  auto press = [&](UINT key) {
    return [&, key](DialogHost& h) {
      trackbar = h.Control(IDC_BRIGHTNESS_SLIDER);
      mark = h.events.size();
      h.PressKey(trackbar, key);
    };
  };
  // Checks everything one trackbar move must bring about: the text, the caret, the brightness and
  // a single render since the last press. For 100 the selection must start and end at 3.
  auto expect = [&](int value, DialogHost& h) {
    const std::string text = std::to_string(value);
    EXPECT_EQ(h.Text(IDC_BRIGHTNESS_EDIT), text);
    // The caret stands after the last digit, nothing selected.
    DWORD start = 0, end = 0;
    SendMessageA(h.Control(IDC_BRIGHTNESS_EDIT), EM_GETSEL, WPARAM(&start), LPARAM(&end));
    EXPECT_EQ(start, text.size());
    EXPECT_EQ(end, text.size());
    EXPECT_EQ(h.Brightness()->brightness, value);
    EXPECT_THAT(Trace(h, mark), ElementsAre("full done"));
  };
  // Each step checks the key pressed by the step before it and then presses the next, which takes
  // the brightness from 50 to 51, 100 and 1. Calling press(...)(h) runs the built step at once and
  // also moves the mark.
  host.Run({press(VK_RIGHT), [&](DialogHost& h) { expect(51, h); press(VK_END)(h); },
            [&](DialogHost& h) { expect(100, h); press(VK_HOME)(h); },
            [&](DialogHost& h) {
              expect(1, h);
              h.Click(h.Control(IDCANCEL));
            }});
  EXPECT_EQ(host.result, userCanceledErr);
  EXPECT_EQ(host.Brightness()->brightness, 50);
}

// A click on a zoom button and what it must lead to. Level 1 is 100%. Above it the scale is 100
// divided by the level, so 4 gives 25%; below it the scale is 100 times (2 - level), so 0 gives
// 200% and -10 gives 1200%.
struct ZoomStep {
  int button;
  const char* label;
  int level;
  const char* trace;
};

// Turns each zoom into two steps, a click and a check at the next idle moment, and ends with OK.
// The steps share mark by reference, which is sound because Run finishes before this function
// returns.
void RunZoomSteps(DialogHost& host, const std::vector<ZoomStep>& zoomSteps) {
  std::vector<DialogHost::Step> steps;
  size_t mark = 0;
  for (const ZoomStep& zoom : zoomSteps) {
    // The zoom is captured as a copy, so the step does not depend on the loop's reference.
    steps.push_back([&mark, zoom](DialogHost& h) {
      mark = h.events.size();
      h.Click(h.Control(zoom.button));
    });
    steps.push_back([&mark, zoom](DialogHost& h) {
      EXPECT_EQ(h.Text(IDC_ZOOM_LABEL), zoom.label);
      EXPECT_EQ(h.Instance()->zoomLevel, zoom.level);
      // A zoom while idle renders plain and full at once, posting nothing.
      EXPECT_THAT(Trace(h, mark), ElementsAre(zoom.trace)) << zoom.label;
    });
  }
  steps.push_back([](DialogHost& h) { h.Click(h.Control(IDOK)); });
  host.Run(steps);
}

TEST_F(FilterDialogTest, ZoomingInStopsAtTwelveHundredPercent) {
  std::vector<ZoomStep> steps;
  for (int level = 0; level >= -10; --level)
    steps.push_back({IDC_ZOOM_IN, "", level, "zoom in done"});
  const char* labels[] = {"200%", "300%", "400%", "500%", "600%", "700%",
                          "800%", "900%", "1000%", "1100%", "1200%"};
  // This pairs the eleven levels from 0 to -10 with the eleven labels. It has to run before the
  // extra step is added below, as a twelfth entry would read past the end of labels.
  for (size_t i = 0; i < steps.size(); ++i) steps[i].label = labels[i];
  // Past the lowest level nothing happens, not even a render.
  steps.push_back({IDC_ZOOM_IN, "1200%", -10, "zoom in"});
  RunZoomSteps(host, steps);
  EXPECT_EQ(host.result, 0);
}

// The label is the rounded percentage: level 6 is 16.67%, shown as 17%, and level 7 is 14.29%,
// shown as 14%. The last step zooms in again to show that the way back passes through the same
// levels.
TEST_F(FilterDialogTest, ZoomingOutHasNoLimit) {
  RunZoomSteps(host, {{IDC_ZOOM_OUT, "50%", 2, "zoom out done"},
                      {IDC_ZOOM_OUT, "33%", 3, "zoom out done"},
                      {IDC_ZOOM_OUT, "25%", 4, "zoom out done"},
                      {IDC_ZOOM_OUT, "20%", 5, "zoom out done"},
                      {IDC_ZOOM_OUT, "17%", 6, "zoom out done"},
                      {IDC_ZOOM_OUT, "14%", 7, "zoom out done"},
                      // 12.5% exactly: the half goes up.
                      {IDC_ZOOM_OUT, "13%", 8, "zoom out done"},
                      {IDC_ZOOM_IN, "14%", 7, "zoom in done"}});
}

// Something the user does at the first poll of a full render. The slider key that starts this
// render has already raised the brightness from 50 to 51, so the expected brightness counts from
// 51, or is 50 where the action cancels.
struct Interruption {
  const char* name;
  std::function<void(DialogHost&)> action;
  Words trace;
  int16 result;
  int brightness;
  // When set, no later step can run, so the trace has to be read after Run has returned.
  bool endsDialog;
};

class RenderInterruption : public FilterDialogTest,
                           public ::testing::WithParamInterface<Interruption> {};

TEST_P(RenderInterruption, StopsTheRenderAndCarriesOutTheAction) {
  const Interruption& interruption = GetParam();
  size_t mark = 0;
  std::vector<DialogHost::Step> steps{[&](DialogHost& h) {
    mark = h.events.size();
    // DuringFullRender returns a step, which is run here at once: it first arms the action and
    // then presses the slider key that starts the render.
    DuringFullRender(interruption.action)(h);
  }};
  if (!interruption.endsDialog)
    steps.push_back([&](DialogHost& h) {
      EXPECT_EQ(Trace(h, mark), interruption.trace);
      h.Click(h.Control(IDOK));
    });
  const int16 result = host.Run(steps);
  if (interruption.endsDialog) {
    EXPECT_EQ(Trace(host, mark), interruption.trace);
  }
  EXPECT_EQ(result, interruption.result);
  EXPECT_EQ(host.Brightness()->brightness, interruption.brightness);
}

// The interrupted render comes first in each trace. Actions that end the dialog from inside the
// render appear twice, as in "pump ok" and "ok": the first only stops the render, and the second,
// taken by the dialog's own loop after the render has unwound, ends the dialog. A zoom likewise
// renders nothing while pumped and leaves a plain and a full render for later.
INSTANTIATE_TEST_SUITE_P(
    DuringAFullRender, RenderInterruption,
    ::testing::Values(
        Interruption{"Slider",
                     [](DialogHost& h) { h.PressKey(h.Control(IDC_BRIGHTNESS_SLIDER), VK_RIGHT); },
                     {"full stopped", "full done"}, 0, 52, false},
        Interruption{"TwoSliderMoves",
                     [](DialogHost& h) {
                       h.PressKey(h.Control(IDC_BRIGHTNESS_SLIDER), VK_RIGHT);
                       // With the key that started the render this makes three moves, from 50 to
                       // 53, yet the two made during the render share one new render.
                       h.PressKey(h.Control(IDC_BRIGHTNESS_SLIDER), VK_RIGHT);
                     },
                     {"full stopped", "full done"}, 0, 53, false},
        Interruption{"Typing", [](DialogHost& h) { h.Type("7"); },
                     {"full stopped", "full done"}, 0, 7, false},
        Interruption{"Zoom", [](DialogHost& h) { h.Click(h.Control(IDC_ZOOM_IN)); },
                     {"full stopped", "pump zoom in", "plain", "full done"}, 0, 51, false},
        Interruption{"Drag", [](DialogHost& h) { h.Drag({{40, 40}, {50, 45}, {60, 50}}); },
                     {"full stopped", "full done"}, 0, 51, false},
        Interruption{"ClickInThePane",
                     [](DialogHost& h) {
                       HWND pane = h.Control(IDC_PREVIEW);
                       // Press and release are at the same point, so nothing is panned; the
                       // stopped render must still be made up for by a complete one.
                       PostMessageA(pane, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
                       PostMessageA(pane, WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
                     },
                     {"full stopped", "full done"}, 0, 51, false},
        Interruption{"Ok", [](DialogHost& h) { h.Click(h.Control(IDOK)); },
                     {"full stopped", "pump ok", "ok"}, 0, 51, true},
        Interruption{"Cancel", [](DialogHost& h) { h.Click(h.Control(IDCANCEL)); },
                     {"full stopped", "pump cancel", "cancel"}, userCanceledErr, 50, true},
        Interruption{"CloseButton", [](DialogHost& h) { h.CloseButton(); },
                     {"full stopped", "pump close", "close"}, userCanceledErr, 50, true},
        // A close already queued is taken by the pump itself and waits for the
        // render to unwind.
        Interruption{"QueuedClose",
                     [](DialogHost& h) {
                       PostMessageA(h.Dialog(), WM_CLOSE, 0, 0);
                       // This request is queued behind the close, and the expected trace has no
                       // second "full": the dialog ends without rendering again.
                       PostMessageA(h.Dialog(), WM_PREVIEW_FULL, 0, 0);
                     },
                     {"full stopped", "close"}, userCanceledErr, 50, true}),
    [](const ::testing::TestParamInfo<Interruption>& info) { return info.param.name; });

TEST_F(FilterDialogTest, DragPansThePlainImageAndRendersOnceAfter) {
  size_t mark = 0;
  double row = 0, column = 0;
  size_t paintsBefore = 0;
  host.Run({[&](DialogHost& h) {
              mark = h.events.size();
              row = h.Instance()->centreRow;
              column = h.Instance()->centreColumn;
              paintsBefore = h.paints.size();
              h.Drag({{40, 40}, {45, 42}, {50, 45}, {60, 50}});
            },
            [&](DialogHost& h) {
              EXPECT_THAT(Trace(h, mark), ElementsAre("full done"));
              // The image follows the mouse: 20 columns right, 10 rows down.
              EXPECT_EQ(h.Instance()->centreColumn, column - 20);
              // The centre of the view moves against the mouse. The path runs from (40, 40) to
              // (60, 50), and at 100% a pixel of the pane is a pixel of the image, so the centre
              // loses 20 columns and 10 rows.
              EXPECT_EQ(h.Instance()->centreRow, row - 10);
              // At least two new paints are needed: the first shows the plain image during the
              // drag, the last the spectrum after it. Stopping here also keeps the index below
              // within the vector.
              ASSERT_GT(h.paints.size(), paintsBefore + 1);
              EXPECT_TRUE(ShowsPlainImage(h.paints[paintsBefore]));
              EXPECT_FALSE(ShowsPlainImage(h.paints.back()));
              h.Click(h.Control(IDOK));
            }});
  EXPECT_EQ(host.result, 0);
}

TEST_F(FilterDialogTest, AClickInThePaneWhileIdleStillLetsTheBrightnessRender) {
  size_t mark = 0;
  host.Run({[&](DialogHost& h) {
              // Sent, so the state is seen before the mouse move that the
              // capture may cause can pan the view and reset it.
              SendMessageA(h.Control(IDC_PREVIEW), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 30));
              // The pressed button alone puts the preview into the stop state; releasing it must
              // lift that state again, or later brightness changes would not render.
              EXPECT_EQ(h.PreviewState(), PreviewStop);
              mark = h.events.size();
              // Posted, so the release is handled only after this step has returned, and the next
              // step sees its outcome.
              PostMessageA(h.Control(IDC_PREVIEW), WM_LBUTTONUP, 0, MAKELPARAM(30, 30));
            },
            [&](DialogHost& h) {
              EXPECT_EQ(h.PreviewState(), PreviewIdle);
              EXPECT_THAT(Trace(h, mark), ElementsAre("full done"));
              mark = h.events.size();
              // The render after the release does not prove that the stop is gone for good; a
              // further change of the brightness has to render to its end as well.
              h.PressKey(h.Control(IDC_BRIGHTNESS_SLIDER), VK_RIGHT);
            },
            [&](DialogHost& h) {
              EXPECT_THAT(Trace(h, mark), ElementsAre("full done"));
              h.Click(h.Control(IDOK));
            }});
  EXPECT_EQ(host.Brightness()->brightness, 51);
}

TEST_F(FilterDialogTest, ADialogThatCannotBeCreatedIsNoConfirmation) {
  // The owner is not a real window, so creating the dialog fails and no modal loop starts. That is
  // why Run gets no steps.
  host.SetOwner(reinterpret_cast<HWND>(0x7654321));
  const int16 result = host.Run({});
  EXPECT_EQ(result, userCanceledErr);
  EXPECT_THAT(host.events, IsEmpty());
  EXPECT_EQ(host.Instance()->showDialog, 0);
  const Rect& request = host.record.inRect;
  // The combined bits are zero only if all four edges are zero, so the host is asked for no data.
  EXPECT_EQ(request.top | request.left | request.bottom | request.right, 0);
  // The field starts at -1, and TearDown expects the idle state in it, so it is set by hand.
  host.stateAtDestroy = PreviewIdle;  // there was no dialog to destroy
}

}  // namespace

namespace {

// A modal loop also ends when the host's thread is told to quit; the user
// confirmed nothing, whatever the last render left in the result word.
class QuitMessage : public FilterDialogTest, public ::testing::WithParamInterface<bool> {};

TEST_P(QuitMessage, EndsTheDialogWithoutAConfirmation) {
  const bool duringRender = GetParam();
  size_t mark = 0;
  const int16 result = host.Run(
      {[](DialogHost& h) { h.PressKey(h.Control(IDC_BRIGHTNESS_SLIDER), VK_RIGHT); },
       [&](DialogHost& h) {
         EXPECT_EQ(h.Brightness()->brightness, 51);
         // The completed render has left 0, the value of success, in the result word. A dialog
         // ended by the quit message must therefore not be judged by that word alone.
         EXPECT_EQ(*h.Instance()->result, 0);
         mark = h.events.size();
         // In the first case the slider is moved once more and the quit message arrives at the
         // first poll of that render; in the second it arrives with nothing running.
         if (duringRender) DuringFullRender([](DialogHost&) { PostQuitMessage(3); })(h);
         else PostQuitMessage(3);
       }});
  MSG quit;
  // The quit message must still be there for the host's own loop after the dialog has ended.
  // Taking it out of the queue here also keeps it from ending the dialogs of later tests on this
  // thread.
  const bool quitKept = PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0;
  EXPECT_TRUE(quitKept);
  EXPECT_EQ(Trace(host, mark), duringRender ? Words{"full stopped"} : Words{});
  EXPECT_EQ(result, userCanceledErr);
  EXPECT_EQ(host.Brightness()->brightness, 50);
}

// Bool() supplies false and true, that is the idle case and the one during a render.
INSTANTIATE_TEST_SUITE_P(WhileIdleOrRendering, QuitMessage, ::testing::Bool());

}  // namespace

namespace {

struct FocusedCancel {
  const char* name;
  std::function<void(DialogHost&)> action;
};

// GoogleTest finds this overload by the argument's type and prints the name instead of the raw
// bytes of the struct.
void PrintTo(const FocusedCancel& way, std::ostream* out) { *out << way.name; }

class CancelFromTheEditBox : public FilterDialogTest,
                             public ::testing::WithParamInterface<FocusedCancel> {};

// Ending the dialog takes the focus from the edit box, whose notification
// then still shows the edited value; it must not undo the restored brightness.
TEST_P(CancelFromTheEditBox, PutsTheOldBrightnessBack) {
  const int16 result =
      host.Run({[](DialogHost& h) {
                  SetFocus(h.Control(IDC_BRIGHTNESS_EDIT));
                  h.Type("70");
                },
                [&](DialogHost& h) {
                  // The edit box must hold the focus when the dialog ends, otherwise the
                  // notification that could bring 70 back is not sent and the test would pass
                  // without testing anything.
                  ASSERT_EQ(GetFocus(), h.Control(IDC_BRIGHTNESS_EDIT));
                  // The typed value has to be in force first, so that the 50 expected at the end
                  // can only come from the cancel.
                  EXPECT_EQ(h.Brightness()->brightness, 70);
                  GetParam().action(h);
                }});
  EXPECT_EQ(result, userCanceledErr);
  EXPECT_EQ(host.Brightness()->brightness, 50);
}

// Escape is a key press in the edit box that the dialog manager turns into a Cancel command, while
// the close button takes the route of a close message; both must restore the brightness.
INSTANTIATE_TEST_SUITE_P(
    Ways, CancelFromTheEditBox,
    ::testing::Values(
        FocusedCancel{"Escape",
                      [](DialogHost& h) { h.PressKey(h.Control(IDC_BRIGHTNESS_EDIT), VK_ESCAPE); }},
        FocusedCancel{"CloseButton", [](DialogHost& h) { h.CloseButton(); }}),
    [](const ::testing::TestParamInfo<FocusedCancel>& info) { return info.param.name; });

}  // namespace
