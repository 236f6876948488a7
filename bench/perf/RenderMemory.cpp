// Peak heap bytes of one 6000 x 4000 RGB render. The program is linked with
// malloc and free wrapped, so every block the engine takes is counted at its
// usable size; nothing else in the render calls malloc.
#include <malloc.h>

#include <cstdio>
#include <vector>

#include "BenchHost.h"
#include "engine/LineKernel.h"
#include "engine/reference/ScalarSteps.h"

extern "C" void* __real_malloc(size_t bytes);
extern "C" void __real_free(void* block);

namespace {
size_t liveBytes = 0;
size_t peakBytes = 0;
}  // namespace

extern "C" void* __wrap_malloc(size_t bytes) {
  void* block = __real_malloc(bytes);
  if (block != nullptr) {
    liveBytes += malloc_usable_size(block);
    if (liveBytes > peakBytes) peakBytes = liveBytes;
  }
  return block;
}

extern "C" void __wrap_free(void* block) {
  if (block != nullptr) liveBytes -= malloc_usable_size(block);
  __real_free(block);
}

namespace {

// The plan of a pass over lines of n samples: chirp and kernel blocks, the
// FFT tables, and for the scalar steps the work block; for a vector kernel
// the lane plan (twiddles, swap list, load order); and the scratch of each
// of `threads` threads: one work line per lane, and for columns the staged
// strip of 16.
double PlanBytes(double n, double lanes, bool columns, int threads) {
  double b = 4;
  while (b < 2 * n) b *= 2;
  const double chirp = 2 * n + 2 * b + 0.75 * b + b;
  if (lanes == 1) return 4 * (chirp + 2 * b);
  const double strip = columns ? 2 * 16 * n : 0;
  return 4 * (chirp + 2 * b + threads * (2 * b * lanes + strip));
}

}  // namespace

int main() {
  const int w = 6000, h = 4000, planes = 3;
  const int cores = MachineCores();
  BenchHost host(w, h, planes, plugInModeRGBColor);
  const double buffers = double(planes + 2) * w * h * 4;
  std::printf("6000 x 4000 RGB: budget (planes + 2) x w x h floats = %.1f MB (%d cores)\n",
              buffers / 1e6, cores);
  std::vector<const LineKernel*> kernels{&ScalarLineKernel()};
  for (LineKernelId id : {LineKernelId::Sse2, LineKernelId::Avx2})
    if (const LineKernel* kernel = VectorLineKernel(id)) kernels.push_back(kernel);
  for (const LineKernel* k : kernels) {
    for (int threads : {1, cores}) {
      // The scalar steps keep to one thread.
      const int used = k->lanes == 1 ? 1 : threads;
      if (k->lanes == 1 && threads > 1) continue;
      const double rowPlan = PlanBytes(w, k->lanes, false, used);
      const double columnPlan = PlanBytes(h, k->lanes, k->lanes > 1, used);
      const double plan = rowPlan > columnPlan ? rowPlan : columnPlan;
      host.threads = threads;
      liveBytes = peakBytes = 0;
      host.Render(*k);
      std::printf("%-6s %2d thr peak %.1f MB; budget plus the larger pass's plan and scratch "
                  "(%.2f MB) %.1f MB\n",
                  k->name, used, peakBytes / 1e6, plan / 1e6, (buffers + plan) / 1e6);
    }
  }
  return 0;
}
