// A minimal caller of the engine for timing renders: an interleaved image of
// random samples and hooks that never stop the render but can record when
// the engine polls; optionally the dialog's poll before them, as the preview
// asks it.
#pragma once

#include <cstdint>
#include <vector>

#include "api/PluginApi.h"
#include "engine/kernels/LineKernel.h"
#include "engine/render/RenderWorkspace.h"
#include "engine/samples/SampleLayout.h"

class BenchHost {
 public:
  BenchHost(int width, int height, int planes, int16 imageMode);
  ~BenchHost();
  BenchHost(const BenchHost&) = delete;
  BenchHost& operator=(const BenchHost&) = delete;

  // The whole image with the kernel. The workspace is released afterwards,
  // but for a render that the dialog's poll stopped, whose buffers the next
  // render takes over as the preview's do.
  RenderStatus Render(const LineKernel& kernel);
  // Buffers and workers.
  void ReleaseWorkspace();
  // The buffers, and the workers too unless keepWorkers is set.
  void ReleaseBuffers();

  // The threads a render may use, the calling one included.
  int threads = 1;
  // Keep the workers between renders, as the dialog does, and give back only
  // the buffers; otherwise each render starts and joins its own, as the
  // continue selector's does.
  bool keepWorkers = false;
  // Asked first at every poll when set; nonzero stops the render.
  int (*dialogPoll)(void* context) = nullptr;
  void* dialogPollContext = nullptr;
  // Poll times in seconds since the render began, when recording is on.
  bool recordPolls = false;
  std::vector<double> polls;

  std::vector<unsigned char> in, out;
  SampleLayout layout{};

 private:
  static bool Stop(void* context);
  static int32_t Brightness(void* context);
  RenderWorkspace workspace{};
  bool stoppedByDialog = false;
  double startSeconds = 0;
};

// Monotonic seconds.
double Seconds();

// The processors this process may run on: the machine's cores unless it is
// held to fewer.
int MachineCores();
