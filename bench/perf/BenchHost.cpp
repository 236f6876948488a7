/*
 * Gives the engine a reproducible noise image and records when it polls. The constructor fills the
 * buffers and the layout that points into them; Render passes that layout on with callbacks that
 * get the host back through the context pointer. The flag Stop sets then decides whether the
 * buffers are released or stay for the next render.
 */
#include "BenchHost.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sched.h>
#endif

#include <chrono>
#include <random>

#include "api/ImageMode.h"
#include "engine/records/RecordRender.h"
#include "engine/render/SpectrumRender.h"

double Seconds() {
  using Clock = std::chrono::steady_clock;
  return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

int MachineCores() {
#ifdef _WIN32
  DWORD_PTR process = 0, system = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) == 0) return 1;
  int count = 0;
  // Each step clears the lowest set bit, so the mask 1011 goes to 1010, 1000 and 0 and counts 3
  // processors.
  for (; process != 0; process &= process - 1) ++count;
  return count > 0 ? count : 1;
#else
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  return CPU_COUNT(&set);
#endif
}

BenchHost::BenchHost(int width, int height, int planes, int16 imageMode) {
  const int bytes = BytesPerSample(imageMode);
  const int rowBytes = width * planes * bytes;
  in.resize(size_t(rowBytes) * height);
  out.resize(in.size());
  // The fixed seed gives hosts of equal byte size the same samples, so their timings compare like
  // input.
  std::mt19937 random(12345);
  for (unsigned char& b : in) b = static_cast<unsigned char>(random() >> 24);
  // These point into the vectors, so resizing in or out later would leave the layout dangling.
  layout.inData = in.data();
  layout.outData = out.data();
  layout.inRowBytes = layout.outRowBytes = rowBytes;
  layout.inColumnBytes = layout.outColumnBytes = planes * bytes;
  layout.width = width;
  layout.height = height;
  layout.planes = planes;
  layout.colourPlanes = TransformedPlaneCount(imageMode, planes);
  layout.bytesPerSample = bytes;
}

BenchHost::~BenchHost() { ReleaseWorkspace(); }

RenderStatus BenchHost::Render(const LineKernel& kernel) {
  polls.clear();
  stoppedByDialog = false;
  startSeconds = Seconds();
  const RenderHooks hooks{this, &BenchHost::Stop, nullptr, &BenchHost::Brightness};
  const RenderStatus status = RenderMagnitudeSpectrum(kernel, layout, hooks, &workspace, threads);
  if (!stoppedByDialog) ReleaseBuffers();
  return status;
}

void BenchHost::ReleaseWorkspace() { ReleaseRenderWorkspace(&workspace); }

void BenchHost::ReleaseBuffers() {
  if (keepWorkers) {
    ReleaseRenderBuffers(&workspace);
  } else {
    ReleaseWorkspace();
  }
}

bool BenchHost::Stop(void* context) {
  BenchHost* host = static_cast<BenchHost*>(context);
  // Taken before the dialog's poll, so this time leaves out what that call itself costs.
  if (host->recordPolls) host->polls.push_back(Seconds() - host->startSeconds);
  if (host->dialogPoll != nullptr && host->dialogPoll() != 0) {
    host->stoppedByDialog = true;
    return true;
  }
  return false;
}

int32_t BenchHost::Brightness(void*) { return 50; }
