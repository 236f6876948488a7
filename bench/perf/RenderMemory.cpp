// Peak heap bytes of one 6000 x 4000 RGB render. The program is linked with
// malloc and free wrapped, so every block the engine takes is counted at its
// usable size; nothing else in the render calls malloc.
#include <malloc.h>

#include <cstdio>
#include <vector>

#include "BenchHost.h"
#include "engine/kernels/LineKernel.h"
#include "engine/kernels/ScalarKernel.h"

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

double Convolution(double n) {
  double b = 4;
  while (b < 2 * n) b *= 2;
  return b;
}

// The tables of a pass over lines of n samples: chirp and kernel blocks and
// the FFT tables; for a vector kernel also its lane plan (twiddles, swap
// list, load order).
double TableFloats(double n, bool vector) {
  const double b = Convolution(n);
  return 2 * n + 2 * b + 0.75 * b + b + (vector ? 4 * b : 0);
}

// What a render holds besides its planes: the scalar steps, the plan of one
// pass at a time with its work block; a vector kernel, the tables of both
// passes and the scratch of each of `threads` threads, which serves both:
// one work line per lane at the longer convolution and the staged strip of
// 16 columns.
double PlanBytes(double w, double h, double lanes, int threads) {
  if (lanes == 1) {
    const double rows = TableFloats(w, false) + 2 * Convolution(w);
    const double columns = TableFloats(h, false) + 2 * Convolution(h);
    return 4 * (rows > columns ? rows : columns);
  }
  const double b = Convolution(w > h ? w : h);
  const double scratch = 2 * b * lanes + 2 * 16 * h;
  return 4 * (TableFloats(w, true) + TableFloats(h, true) + threads * scratch);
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
      const double plan = PlanBytes(w, h, k->lanes, used);
      host.threads = threads;
      liveBytes = peakBytes = 0;
      host.Render(*k);
      std::printf("%-6s %2d thr peak %.1f MB; budget plus the plans and scratch (%.2f MB) "
                  "%.1f MB\n",
                  k->name, used, peakBytes / 1e6, plan / 1e6, (buffers + plan) / 1e6);
    }
  }
  return 0;
}
