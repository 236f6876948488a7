// A self-timing benchmark for builds without Google Benchmark (the 32-bit
// plug-in under Wine): the render of one 8-bit plane under the scalar steps
// and under each vector kernel in the same process, and the preview's
// responsiveness: the longest stretch between two stop polls of a 4000 x 4000
// RGB render and, on Windows, how long a slider move posted during it waits
// for the render to return.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "BenchHost.h"
#include "BenchSizes.h"
#include "engine/LineKernel.h"
#ifdef _WIN32
#include "PreviewResponse.h"
#endif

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
double PollGaps(LineKernel kernel, BenchHost& host) {
  SelectLineKernel(kernel);
  host.recordPolls = true;
  const double start = Seconds();
  host.Render();
  const double total = Seconds() - start;
  host.recordPolls = false;
  const std::vector<double>& polls = host.polls;
  const size_t n = polls.size();
  double inner = 0;
  size_t innerAt = 0;
  for (size_t i = 1; i < n; ++i) {
    if (polls[i] - polls[i - 1] > inner) {
      inner = polls[i] - polls[i - 1];
      innerAt = i + 1;
    }
  }
  const double first = n > 0 ? polls[0] : total;
  const double last = n > 0 ? total - polls[n - 1] : total;
  std::printf("%-7s render %8.1f ms, %zu polls: start to poll 1 %.1f ms; between polls at most "
              "%.1f ms (before poll %zu); last poll to the return %.1f ms\n",
              KernelName(kernel), total * 1e3, n, first * 1e3, inner * 1e3, innerAt, last * 1e3);
  // The stretch after the last plane's last line poll, up to its own poll.
  if (n > 1) std::printf("        gap before the last poll %.1f ms\n", (polls[n - 1] - polls[n - 2]) * 1e3);
  return std::max(first, std::max(inner, last));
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
#ifdef _WIN32
    SelectLineKernel(chosen);
    std::printf("\n%s, with the dialog's stop poll:\n", KernelName(chosen));
    TimePreviewResponse(host, PollGaps(chosen, host), 15);
#endif
  }
  SelectLineKernel(chosen);
  return 0;
}
