// Every transition of the preview state, as a table: for each event, with a
// render on the stack and without one, where each of the five states goes
// and what is posted to the dialog.
#include <gtest/gtest.h>

#include <string>

#include "ui/PreviewState.h"

namespace {

using Post = PreviewFollowUp;

constexpr PreviewState Idle = PreviewIdle;
constexpr PreviewState Stop = PreviewStop;
constexpr PreviewState Restart = PreviewRestart;
constexpr PreviewState Rezoom = PreviewRezoom;
constexpr PreviewState Rendering = PreviewRendering;

constexpr Post None = Post::None;
constexpr Post Full = Post::Full;
constexpr Post PlainThenFull = Post::PlainThenFull;

// The states in the order of the columns below.
constexpr PreviewState From[5] = {Idle, Stop, Restart, Rezoom, Rendering};

struct Transitions {
  const char* event;
  PreviewEvent id;
  int renders;       // RenderPreview calls on the stack before the event
  PreviewState to[5];
  Post post[5];
  int rendersAfter;
};

const Transitions Table[] = {
    // event         renders  from Idle  Stop     Restart  Rezoom   Rendering
    {"RenderBegins", PreviewEvent::RenderBegins, 0,
     {Rendering, Rendering, Rendering, Rendering, Rendering}, {None, None, None, None, None}, 1},
    {"RenderBegins", PreviewEvent::RenderBegins, 1,
     {Rendering, Rendering, Rendering, Rendering, Rendering}, {None, None, None, None, None}, 2},
    {"RenderEnds", PreviewEvent::RenderEnds, 1,
     {Idle, Idle, Idle, Idle, Idle}, {None, None, Full, PlainThenFull, None}, 0},
    // Never below none on the stack.
    {"RenderEnds", PreviewEvent::RenderEnds, 0,
     {Idle, Idle, Idle, Idle, Idle}, {None, None, Full, PlainThenFull, None}, 0},
    {"FullWanted", PreviewEvent::FullWanted, 1,
     {Idle, Stop, Restart, Rezoom, Restart}, {Full, None, None, None, None}, 1},
    // A held click leaves a stop with no render: brightness changes wait.
    {"FullWanted", PreviewEvent::FullWanted, 0,
     {Idle, Stop, Restart, Rezoom, Restart}, {Full, None, None, None, None}, 0},
    {"ViewChanged", PreviewEvent::ViewChanged, 1,
     {Idle, Stop, Restart, Rezoom, Rezoom}, {None, None, None, None, None}, 1},
    {"ViewChanged", PreviewEvent::ViewChanged, 0,
     {Idle, Stop, Restart, Rezoom, Rezoom}, {None, None, None, None, None}, 0},
    {"EndWanted", PreviewEvent::EndWanted, 1,
     {Stop, Stop, Stop, Stop, Stop}, {None, None, None, None, None}, 1},
    {"EndWanted", PreviewEvent::EndWanted, 0,
     {Stop, Stop, Stop, Stop, Stop}, {None, None, None, None, None}, 0},
    {"ButtonDown", PreviewEvent::ButtonDown, 1,
     {Stop, Stop, Stop, Stop, Stop}, {None, None, None, None, None}, 1},
    {"ButtonDown", PreviewEvent::ButtonDown, 0,
     {Stop, Stop, Stop, Stop, Stop}, {None, None, None, None, None}, 0},
    // Released inside a render, the render that follows it is a full one.
    {"ButtonUp", PreviewEvent::ButtonUp, 1,
     {Idle, Stop, Restart, Rezoom, Restart}, {None, None, None, None, None}, 1},
    // Released with no render running, a full render is asked for, also
    // after a click without a move.
    {"ButtonUp", PreviewEvent::ButtonUp, 0,
     {Idle, Idle, Idle, Idle, Idle}, {Full, Full, Full, Full, Full}, 0},
    {"DialogEnds", PreviewEvent::DialogEnds, 1,
     {Idle, Idle, Idle, Idle, Idle}, {None, None, None, None, None}, 0},
    {"DialogEnds", PreviewEvent::DialogEnds, 0,
     {Idle, Idle, Idle, Idle, Idle}, {None, None, None, None, None}, 0},
};

void PrintTo(const Transitions& row, std::ostream* out) {
  *out << row.event << " with " << row.renders << " render(s) running";
}

class PreviewTransitions : public ::testing::TestWithParam<Transitions> {};

TEST_P(PreviewTransitions, FollowTheTable) {
  const Transitions& row = GetParam();
  for (int i = 0; i < 5; ++i) {
    const PreviewStep step = NextPreviewPhase(PreviewPhase{From[i], row.renders}, row.id);
    EXPECT_EQ(step.next.state, row.to[i]) << "from state " << From[i];
    EXPECT_EQ(int(step.post), int(row.post[i])) << "from state " << From[i];
    EXPECT_EQ(step.next.renders, row.rendersAfter) << "from state " << From[i];
  }
}

INSTANTIATE_TEST_SUITE_P(Events, PreviewTransitions, ::testing::ValuesIn(Table),
                         [](const ::testing::TestParamInfo<Transitions>& info) {
                           return std::string(info.param.event) +
                                  (info.param.renders > 0 ? "WhileRendering" : "WhileIdle");
                         });

TEST(PreviewState, OnlyTheThreeStopStatesStopARender) {
  EXPECT_FALSE(PreviewStopWanted(Idle));
  EXPECT_TRUE(PreviewStopWanted(Stop));
  EXPECT_TRUE(PreviewStopWanted(Restart));
  EXPECT_TRUE(PreviewStopWanted(Rezoom));
  EXPECT_FALSE(PreviewStopWanted(Rendering));
}

}  // namespace
