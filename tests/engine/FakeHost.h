// A caller of the engine for render tests: interleaved in and out images with
// padded rows, the layout of their whole area, and hooks that record their
// calls.
#pragma once

#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "api/PluginApi.h"
#include "engine/kernels/LineKernel.h"
#include "engine/render/RenderWorkspace.h"
#include "engine/samples/SampleLayout.h"

class FakeHost {
 public:
  // An image of width x height pixels of an image mode's samples; the
  // layout covers all of it, with the mode's colour planes.
  FakeHost(int width, int height, int planes, int16 imageMode);
  FakeHost(const FakeHost&) = delete;
  FakeHost& operator=(const FakeHost&) = delete;

  void SetIn(int row, int column, int plane, int value);
  int In(int row, int column, int plane) const;
  int Out(int row, int column, int plane) const;
  // Plane p of every pixel in turn, row by row.
  void FillPlane(int plane, const std::vector<int>& samples);
  std::vector<int> OutPlane(int plane) const;
  // Renders only this rectangle of the image (bottom and right exclusive).
  void SetArea(int top, int left, int bottom, int right);

  void SetBrightness(int brightness) { this->brightness = brightness; }
  // The stop poll answers true at its call number `call` (1 = the first); 0 never.
  void StopAtAbortCall(int call) { stopAtCall = call; }
  // Renders with `kernel`; in the given workspace, which keeps its buffers,
  // or in one of its own that is released afterwards.
  RenderStatus Render(RenderWorkspace* workspace = nullptr);
  RenderHooks Hooks();

  int width;
  int height;
  int bytesPerSample;
  int pixelBytes;
  std::vector<unsigned char> in, out;
  SampleLayout layout{};
  const LineKernel* kernel;
  // The threads the render may use, the calling one included.
  int threads = 1;
  int brightness = 50;
  RenderStatus status = RenderRefused;
  int abortCalls = 0;
  int stopAtCall = 0;
  // Calls of any hook from a thread other than the one that called Render.
  int hooksOffThread = 0;
  std::vector<std::pair<int, int>> progress;
  // Runs inside the progress hook, as a dialog's handlers would between planes.
  std::function<void(FakeHost&, int done)> onProgress;
  // Runs inside the stop poll, before it answers; call counts from 1.
  std::function<void(FakeHost&, int call)> onAbort;

 private:
  void CountThread();
  std::thread::id renderThread;
  int Offset(int row, int column, int plane) const;
  int Load(const std::vector<unsigned char>& image, int row, int column, int plane) const;
  static bool Stop(void* context);
  static void Progress(void* context, int32_t done, int32_t total);
  static int32_t Brightness(void* context);
};

// Hooks for the passes alone: never stop, brightness 50.
RenderHooks QuietHooks();

// Gives the workspace the threads a render with the kernel uses of
// `threads`, as a render of its own would, before any render.
void StartWorkers(RenderWorkspace* workspace, const LineKernel& kernel, int threads);
