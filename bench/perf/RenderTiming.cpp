// A self-timing benchmark for builds without Google Benchmark (the 32-bit
// plug-in under Wine): the render of one 8-bit plane under the scalar steps
// and under each vector kernel in the same process, and the preview's
// responsiveness, the longest stretch between two stop polls of a 4000 x 4000
// RGB render and the time from an answered stop to the render's return.
#include <cstdio>
#include <cstring>

#include "BenchHost.h"
#include "BenchSizes.h"
#include "engine/LineKernel.h"

namespace {

const char* KernelName(LineKernel k) {
  return k == LineKernel::Scalar ? "scalar" : k == LineKernel::Sse2 ? "SSE2" : "AVX2";
}

double RenderTime(BenchHost& host, LineKernel kernel) {
  SelectLineKernel(kernel);
  const double start = Seconds();
  if (host.Render() != noErr) std::printf("render failed\n");
  return Seconds() - start;
}

// The fastest render of each kernel, the kernels taking turns for at least
// `runs` rounds and three seconds: the machine may be shared, turns spread
// its load over both alike, and the minimum is the render's own time.
void FastestRenders(BenchHost& host, const LineKernel* kernels, int count, int runs,
                    double* best) {
  for (int k = 0; k < count; ++k) best[k] = 1e30;
  const double until = Seconds() + 3.0;
  for (int round = 0; round < runs || Seconds() < until; ++round) {
    for (int k = 0; k < count; ++k) {
      const double time = RenderTime(host, kernels[k]);
      if (time < best[k]) best[k] = time;
    }
  }
}

void TimeSizes(int runs) {
  LineKernel kernels[3] = {LineKernel::Scalar};
  int count = 1;
  for (LineKernel k : {LineKernel::Sse2, LineKernel::Avx2})
    if (LineKernelAvailable(k)) kernels[count++] = k;
  std::printf("One 8-bit plane, fastest of %d or more turns (ms)\n%-11s %9s", runs, "size", "scalar");
  for (int k = 1; k < count; ++k) std::printf(" %9s %8s", KernelName(kernels[k]), "speed-up");
  std::printf("\n");
  for (BenchSize s : BenchSizes) {
    BenchHost host(s.width, s.height, 1, plugInModeGrayScale);
    double best[3];
    FastestRenders(host, kernels, count, runs, best);
    std::printf("%5dx%-5d %9.1f", s.width, s.height, best[0] * 1e3);
    for (int k = 1; k < count; ++k) std::printf(" %9.1f %8.2f", best[k] * 1e3, best[0] / best[k]);
    std::printf("\n");
    std::fflush(stdout);
  }
}

// The longest time in which a posted stop would go unseen: between the
// start and the first poll, between two polls, and from the last poll to
// the return.
void PollGaps(LineKernel kernel, BenchHost& host) {
  SelectLineKernel(kernel);
  host.recordPolls = true;
  host.stopAtCall = 0;
  const double start = Seconds();
  host.Render();
  const double total = Seconds() - start;
  double worst = host.polls.empty() ? total : host.polls.front();
  size_t worstAt = 0;
  for (size_t i = 1; i < host.polls.size(); ++i) {
    if (host.polls[i] - host.polls[i - 1] > worst) {
      worst = host.polls[i] - host.polls[i - 1];
      worstAt = i;
    }
  }
  if (!host.polls.empty() && total - host.polls.back() > worst) {
    worst = total - host.polls.back();
    worstAt = host.polls.size();
  }
  std::printf("%-7s render %8.1f ms, %zu polls, longest gap %6.1f ms (before poll %zu)\n",
              KernelName(kernel), total * 1e3, host.polls.size(), worst * 1e3, worstAt + 1);
  const size_t n = host.polls.size();
  if (n > 0) {
    std::printf("        start to poll 1 %.1f ms; between polls at most ", host.polls[0] * 1e3);
    double inner = 0;
    for (size_t i = 1; i < n; ++i) {
      const double gap = host.polls[i] - host.polls[i - 1];
      if (gap > inner) inner = gap;
    }
    std::printf("%.1f ms; last poll to the return %.1f ms\n", inner * 1e3,
                (total - host.polls[n - 1]) * 1e3);
    // The stretch after the last plane's last line poll, up to its own poll.
    if (n > 1)
      std::printf("        gap before the last poll %.1f ms\n",
                  (host.polls[n - 1] - host.polls[n - 2]) * 1e3);
  }
  // A stop answered at every tenth poll: how long the render takes to return
  // (for the scalar steps, whose render is long, only the gaps).
  const size_t polls = host.polls.size();
  if (kernel == LineKernel::Scalar) return;
  host.recordPolls = false;
  double worstReturn = 0;
  for (size_t call = 1; call <= polls; call += polls / 10 > 0 ? polls / 10 : 1) {
    host.stopAtCall = int(call);
    const double begin = Seconds();
    host.Render();
    const double returned = Seconds() - begin - host.stopSeenAt;
    if (returned > worstReturn) worstReturn = returned;
  }
  host.stopAtCall = 0;
  std::printf("%-7s from an answered stop to the return: at most %.2f ms\n", KernelName(kernel),
              worstReturn * 1e3);
}

}  // namespace

int main(int argc, char** argv) {
  const bool previewOnly = argc > 1 && std::strcmp(argv[1], "--preview") == 0;
  const bool sizesOnly = argc > 1 && std::strcmp(argv[1], "--sizes") == 0;
  const LineKernel chosen = ActiveLineKernel();
  if (!previewOnly) TimeSizes(3);
  if (!sizesOnly) {
    std::printf("\nPreview: full render of a 4000 x 4000 RGB area\n");
    BenchHost host(4000, 4000, 3, plugInModeRGBColor);
    PollGaps(LineKernel::Scalar, host);
    for (LineKernel k : {LineKernel::Sse2, LineKernel::Avx2})
      if (LineKernelAvailable(k)) PollGaps(k, host);
  }
  SelectLineKernel(chosen);
  return 0;
}
