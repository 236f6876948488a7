// A render that the dialog stops hands its buffers to the next render, which
// must give the same samples as a render on fresh buffers; nothing else
// keeps them, and nothing stays allocated once the preview lets go.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeHost.h"
#include "engine/EngineMemory.h"
#include "engine/LineKernel.h"
#include "engine/MagnitudeRender.h"
#include "preview/PreviewComposition.h"
#include "ui/PreviewState.h"

namespace {

constexpr UINT WM_TEST_SLIDER = WM_APP + 7;

// Stands for the dialog: a slider message makes it ask for a restart.
LRESULT CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TEST_SLIDER) {
    PreviewState = PreviewRestart;
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

struct Shape {
  int width, height, planes;
  int16 mode;
};

// Rows and columns past 200 so that both passes poll more than once; RGBA so
// that a plane passes through; 16 bits.
const Shape shapes[] = {
    {21, 403, 4, plugInModeRGBColor},
    {230, 9, 1, plugInModeGray16},
};

void Fill(FakeHost& host, int seed) {
  for (int r = 0; r < host.height; ++r)
    for (int c = 0; c < host.width; ++c)
      for (int p = 0; p < host.record.planes; ++p)
        host.SetIn(r, c, p, (r * 31 + c * 17 + p * 5 + seed) % 251);
}

class KeptRenderBuffers : public ::testing::TestWithParam<LineKernel> {
 protected:
  void SetUp() override {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DialogProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "KeptRenderBuffersDialog";
    RegisterClassA(&windowClass);
    dialog = CreateWindowA("KeptRenderBuffersDialog", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(dialog, nullptr);
    chosen = ActiveLineKernel();
    SelectLineKernel(GetParam());
  }
  void TearDown() override {
    ReleaseKeptRenderBuffers();
    PreviewState = PreviewIdle;
    DestroyWindow(dialog);
    SelectLineKernel(chosen);
  }

  // A render under a running preview that the dialog stops at poll `stop`:
  // the slider message is posted at the poll before, so the pump takes it at
  // that one.
  void RenderStoppedByDialog(FakeHost& host, int stop) {
    PreviewState = PreviewRendering;
    if (stop == 1) PostMessageA(dialog, WM_TEST_SLIDER, 0, 0);
    host.onAbort = [this, stop](FakeHost&, int call) {
      if (call == stop - 1) PostMessageA(dialog, WM_TEST_SLIDER, 0, 0);
    };
    host.Render();
    host.onAbort = nullptr;
    PreviewState = PreviewIdle;
  }

  static int PollsOf(const Shape& s) {
    FakeHost host(s.width, s.height, s.planes, s.mode);
    Fill(host, 0);
    host.Render();
    return host.abortCalls;
  }

  static std::vector<unsigned char> FreshRender(const Shape& s, int seed, int* allocations) {
    FakeHost host(s.width, s.height, s.planes, s.mode);
    Fill(host, seed);
    FailEngineAllocation(0);
    host.Render();
    *allocations = EngineAllocationsRequested();
    return host.out;
  }

  HWND dialog = nullptr;
  LineKernel chosen = LineKernel::Scalar;
};

// The scalar steps: a float plane for each plane and the imaginary plane.
// The vector kernels: one float plane, the imaginary plane and the samples.
int BufferCount(const Shape& s, LineKernel kernel) {
  return kernel == LineKernel::Scalar ? (s.planes < 8 ? s.planes : 8) + 1 : 3;
}

TEST_P(KeptRenderBuffers, ADialogStopKeepsThemAndTheNextRenderGivesTheSameSamples) {
  for (const Shape& s : shapes) {
    int freshAllocations = 0;
    const std::vector<unsigned char> expected = FreshRender(s, 1, &freshAllocations);
    const int polls = PollsOf(s);
    for (int stop = 1; stop <= polls; ++stop) {
      SCOPED_TRACE(testing::Message() << s.width << "x" << s.height << " stopped at poll " << stop);
      FakeHost stopped(s.width, s.height, s.planes, s.mode);
      Fill(stopped, 2);
      const std::vector<unsigned char> before = stopped.out;
      RenderStoppedByDialog(stopped, stop);
      EXPECT_EQ(stopped.result, userCanceledErr);
      EXPECT_EQ(stopped.abortCalls, stop - 1);
      EXPECT_TRUE(stopped.out == before);
      const int keptBlocks = EngineBlocksLive();
      // The vector kernels have let their float planes go before the last poll.
      const bool onlySamples = GetParam() != LineKernel::Scalar && stop == polls;
      EXPECT_EQ(keptBlocks, onlySamples ? 1 : BufferCount(s, GetParam()));

      // Another image of the same size, on buffers full of the stopped render's floats.
      FakeHost next(s.width, s.height, s.planes, s.mode);
      Fill(next, 1);
      FailEngineAllocation(0);
      next.Render();
      EXPECT_EQ(next.result, noErr);
      EXPECT_EQ(EngineAllocationsRequested(), freshAllocations - keptBlocks);
      EXPECT_TRUE(next.out == expected);
      EXPECT_EQ(EngineBlocksLive(), 0);
    }
  }
}

TEST_P(KeptRenderBuffers, AHostStopKeepsNothing) {
  const Shape& s = shapes[0];
  FakeHost host(s.width, s.height, s.planes, s.mode);
  Fill(host, 0);
  PreviewState = PreviewRendering;
  host.StopAtAbortCall(3);
  host.Render();
  PreviewState = PreviewIdle;
  EXPECT_EQ(host.result, userCanceledErr);
  EXPECT_EQ(EngineBlocksLive(), 0);
}

TEST_P(KeptRenderBuffers, ARenderOfAnotherSizeFreesThemBeforeItAllocates) {
  FakeHost stopped(40, 300, 3, plugInModeRGBColor);
  Fill(stopped, 0);
  RenderStoppedByDialog(stopped, 4);
  ASSERT_GT(EngineBlocksLive(), 0);

  // Its first allocation fails: the kept buffers are gone all the same.
  FakeHost other(41, 300, 3, plugInModeRGBColor);
  Fill(other, 0);
  const std::vector<unsigned char> before = other.out;
  FailEngineAllocation(1);
  other.Render();
  FailEngineAllocation(0);
  EXPECT_EQ(other.result, memFullErr);
  EXPECT_TRUE(other.out == before);
  EXPECT_EQ(EngineBlocksLive(), 0);
}

TEST_P(KeptRenderBuffers, FreeingThePreviewBuffersFreesThem) {
  const Shape s{40, 300, 1, plugInModeGrayScale};
  FakeHost stopped(s.width, s.height, s.planes, s.mode);
  Fill(stopped, 0);
  RenderStoppedByDialog(stopped, 2);
  ASSERT_EQ(EngineBlocksLive(), BufferCount(s, GetParam()));
  FreePreviewBuffers(&stopped.instance);
  EXPECT_EQ(EngineBlocksLive(), 0);
}

std::string KernelName(const testing::TestParamInfo<LineKernel>& info) {
  return LineKernelName(info.param);
}

INSTANTIATE_TEST_SUITE_P(Kernels, KeptRenderBuffers,
                         testing::Values(LineKernel::Scalar, LineKernel::Sse2), KernelName);

}  // namespace
