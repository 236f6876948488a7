// A message posted to a window stands for the slider move; its handler asks
// for a restart as the dialog's does, and the engine's poll dispatches it.
// The post comes from a second thread, as input reaches a dialog at any
// moment, not only at a poll.
#include "PreviewResponse.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <random>
#include <thread>
#include <vector>

#include "ui/DialogRecord.h"
#include "ui/PreviewState.h"

namespace {

constexpr UINT WM_BENCH_SLIDER = WM_APP + 9;
double handledAt = 0;
// The dialog whose stop poll the renders call, as the real one's is found.
DialogRecord dialog{};

LRESULT CALLBACK SliderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_BENCH_SLIDER) {
    dialog.preview.state = PreviewRestart;
    handledAt = Seconds();
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

HWND CreateDialogStandIn() {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = SliderProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "SpectravelleBenchDialog";
  RegisterClassA(&windowClass);
  return CreateWindowA("SpectravelleBenchDialog", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                       GetModuleHandleA(nullptr), nullptr);
}

struct Response {
  double wait;       // from the post to the return
  double afterStop;  // from the handler to the return; 0 when the render had no poll left
  bool posted;       // the post came before the return
};

Response RenderWithMoveAt(BenchHost& host, const LineKernel& kernel, HWND window, double delay) {
  dialog.preview = {PreviewRendering, 1};
  handledAt = 0;
  std::atomic<double> postedAt{0};
  const double start = Seconds();
  // Busy waiting: a sleep under Wine lands a millisecond or more late.
  std::thread user([&] {
    while (Seconds() < start + delay) {
    }
    postedAt = Seconds();
    PostMessageA(window, WM_BENCH_SLIDER, 0, 0);
  });
  host.Render(kernel);
  const double returned = Seconds();
  user.join();
  dialog.preview = {PreviewIdle, 0};
  MSG late;
  while (PeekMessageA(&late, window, 0, 0, PM_REMOVE)) {
  }
  return {returned - postedAt, handledAt > 0 ? returned - handledAt : 0, postedAt < returned};
}

double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[size_t(fraction * double(values.size() - 1) + 0.5)];
}

void PrintRow(const char* name, const std::vector<Response>& responses, double* worstAfterStop) {
  std::vector<double> waits;
  double afterStop = 0;
  for (const Response& r : responses) {
    if (!r.posted) continue;
    waits.push_back(r.wait * 1e3);
    afterStop = std::max(afterStop, r.afterStop * 1e3);
  }
  std::printf("  %-22s %3zu moves  median %6.1f  max %6.1f   stop seen to return max %6.1f\n",
              name, waits.size(), Percentile(waits, 0.5), Percentile(waits, 1.0), afterStop);
  *worstAfterStop = std::max(*worstAfterStop, afterStop);
}

}  // namespace

void TimePreviewResponse(BenchHost& host, const LineKernel& kernel, double longestGap,
                         int moments) {
  HWND window = CreateDialogStandIn();
  if (window == nullptr) {
    std::printf("no window for the dialog's stand-in\n");
    return;
  }
  host.dialogPoll = &PumpPreviewMessages;
  host.dialogPollContext = &dialog;
  host.ReleaseBuffers();
  const double start = Seconds();
  host.Render(kernel);
  const double full = Seconds() - start;
  std::mt19937 random(2026);
  std::uniform_real_distribution<double> moment(0.0, full);
  std::printf("A slider move posted at a random moment of a full render (%.0f ms), ms from the "
              "post to the return:\n", full * 1e3);
  std::vector<Response> fresh, handedOn;
  for (int i = 0; i < moments; ++i) {
    host.ReleaseBuffers();
    fresh.push_back(RenderWithMoveAt(host, kernel, window, moment(random)));
  }
  // A render stopped once; from then on each render takes the buffers the
  // one before it left, as the renders behind a dragged slider do.
  for (int i = 0; i < moments; ++i)
    handedOn.push_back(RenderWithMoveAt(host, kernel, window, moment(random)));
  host.ReleaseBuffers();
  host.dialogPoll = nullptr;
  host.dialogPollContext = nullptr;
  double afterStop = 0;
  PrintRow("first render", fresh, &afterStop);
  PrintRow("render after a stop", handedOn, &afterStop);
  std::printf("  bound: longest stretch without a poll %.1f + longest stop to return %.1f = %.1f ms\n",
              longestGap * 1e3, afterStop, longestGap * 1e3 + afterStop);
  DestroyWindow(window);
}
