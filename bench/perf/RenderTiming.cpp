// A self-timing benchmark for builds without Google Benchmark (the 32-bit
// plug-in under Wine): the render of one 8-bit plane under the scalar steps
// and under each vector kernel in the same process, and the preview's
// responsiveness: the longest stretch between two stop polls of a 4000 x 4000
// RGB render and, on Windows, how long a slider move posted during it waits
// for the render to return, with one thread and with every core; and the
// render of one kernel with 1, 2, 4, 8 and every core (--scaling); and the
// line passes alone, each vector kernel on touched planes (--passes).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "BenchHost.h"
#include "BenchSizes.h"
#include "engine/kernels/LineKernel.h"
#include "engine/kernels/ScalarKernel.h"
#if defined(SPECTRAVELLE_VECTOR_KERNELS)
#include "engine/threads/LinePass.h"
#endif
#ifdef _WIN32
#include "PreviewResponse.h"
#endif

namespace {

double RenderTime(BenchHost& host, const LineKernel& kernel) {
  const double start = Seconds();
  if (host.Render(kernel) != RenderDone) std::printf("render failed\n");
  return Seconds() - start;
}

// The scalar steps first, then every vector kernel this processor runs.
int Kernels(const LineKernel** kernels) {
  int count = 0;
  kernels[count++] = &ScalarLineKernel();
  for (LineKernelId id : {LineKernelId::Sse2, LineKernelId::Avx2})
    if (const LineKernel* kernel = VectorLineKernel(id)) kernels[count++] = kernel;
  return count;
}

// The fastest render of each kernel, the kernels taking turns for at least
// `runs` rounds and three seconds: the machine may be shared, turns spread
// its load over both alike, and the minimum is the render's own time.
void FastestRenders(BenchHost& host, const LineKernel* const* kernels, int count, int runs,
                    double* best) {
  for (int k = 0; k < count; ++k) best[k] = 1e30;
  const double until = Seconds() + 10.0;
  for (int round = 0; round < runs || Seconds() < until; ++round) {
    for (int k = 0; k < count; ++k) {
      const double time = RenderTime(host, *kernels[k]);
      if (time < best[k]) best[k] = time;
    }
  }
}

void TimeSizes(int runs) {
  const LineKernel* kernels[3];
  const int count = Kernels(kernels);
  std::printf("One 8-bit plane, fastest of %d or more turns (ms)\n%-11s %9s", runs, "size", "scalar");
  for (int k = 1; k < count; ++k) std::printf(" %9s %8s", kernels[k]->name, "speed-up");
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

// What compare-with-fftw.sh calls this build.
const char* BuildName() {
#if defined(_WIN32) && !defined(_WIN64)
  return "win32";
#elif defined(_WIN64)
  return "win64";
#else
  return "native";
#endif
}

// The thread counts of the scaling table: 1, 2, 4, 8 and every core, or
// fewer on a machine with fewer cores.
std::vector<int> ScalingThreads(int cores) {
  std::vector<int> counts;
  for (int t : {1, 2, 4, 8})
    if (t < cores) counts.push_back(t);
  counts.push_back(cores);
  return counts;
}

struct ScalingCase {
  int width, height, planes;
  int16 mode;
  const char* name;
};

// The chosen kernel with each thread count, the counts taking turns as the
// kernels do in FastestRenders.
void TimeScaling(const LineKernel& kernel, int cores, int runs) {
  static const ScalingCase cases[] = {
      {1024, 1024, 1, plugInModeGrayScale, "gray"}, {1024, 1024, 3, plugInModeRGBColor, "RGB"},
      {1920, 1080, 3, plugInModeRGBColor, "RGB"},   {4001, 3001, 3, plugInModeRGBColor, "RGB"},
      {6000, 4000, 3, plugInModeRGBColor, "RGB"},
  };
  const std::vector<int> counts = ScalingThreads(cores);
  std::printf("\n%s render with 1 .. %d threads on %d cores, fastest of %d or more turns (ms; "
              "speed-up over 1 thread)\n%-15s",
              kernel.name, cores, cores, runs, "size");
  for (int t : counts) std::printf(" %7d thr %6s", t, "x");
  std::printf("\n");
  for (const ScalingCase& c : cases) {
    BenchHost host(c.width, c.height, c.planes, c.mode);
    std::vector<double> best(counts.size(), 1e30);
    const double until = Seconds() + 10.0;
    for (int round = 0; round < runs || Seconds() < until; ++round) {
      for (size_t i = 0; i < counts.size(); ++i) {
        host.threads = counts[i];
        best[i] = std::min(best[i], RenderTime(host, kernel));
      }
    }
    std::printf("%5dx%-5d %-4s", c.width, c.height, c.name);
    for (size_t i = 0; i < counts.size(); ++i)
      std::printf(" %11.1f %6.2f", best[i] * 1e3, best[0] / best[i]);
    std::printf("   (%d cores)\n", cores);
    for (size_t i = 0; i < counts.size(); ++i)
      std::printf("RESULT %s-%s-%s-%dx%d-%d %.2f\n", BuildName(), kernel.name, c.name, c.width,
                  c.height, counts[i], best[i] * 1e3);
    std::fflush(stdout);
  }
}

// Small gray areas with one thread and with more, each render starting and
// joining its own workers as the continue selector's does: where the
// threads begin to pay, and so whether the render uses them there.
void TimeCrossover(const LineKernel& kernel, int cores, int runs) {
  static const int sides[] = {32, 64, 96, 128, 192, 256, 384, 512};
  const std::vector<int> counts = ScalingThreads(cores);
  std::printf("\n%s render of small gray areas, threads as asked, fastest of %d or more turns "
              "(ms; speed-up over 1 thread)\n%-11s",
              kernel.name, runs, "size");
  for (int t : counts) std::printf(" %7d thr %6s", t, "x");
  std::printf("\n");
  for (int side : sides) {
    BenchHost host(side, side, 1, plugInModeGrayScale);
    std::vector<double> best(counts.size(), 1e30);
    const double until = Seconds() + 2.0;
    for (int round = 0; round < runs || Seconds() < until; ++round) {
      for (size_t i = 0; i < counts.size(); ++i) {
        host.threads = counts[i];
        best[i] = std::min(best[i], RenderTime(host, kernel));
      }
    }
    std::printf("%5dx%-5d", side, side);
    for (size_t i = 0; i < counts.size(); ++i)
      std::printf(" %11.3f %6.2f", best[i] * 1e3, best[0] / best[i]);
    std::printf("   (%d cores)\n", cores);
    std::fflush(stdout);
  }
}

// The stretches of a render in which a posted stop would go unseen: from the
// start to the first poll, between two polls, from the last poll to the
// return; each the shortest of `runs` renders, its own time on a shared
// machine. Returns the longest.
double PollGaps(const LineKernel& kernel, BenchHost& host, int runs) {
  host.recordPolls = true;
  std::vector<double> stretches;
  double fastest = 1e30;
  for (int run = 0; run < runs; ++run) {
    const double start = Seconds();
    host.Render(kernel);
    const double total = Seconds() - start;
    fastest = std::min(fastest, total);
    std::vector<double> these;
    double previous = 0;
    for (double poll : host.polls) {
      these.push_back(poll - previous);
      previous = poll;
    }
    these.push_back(total - previous);
    if (run == 0) stretches = these;
    for (size_t i = 0; i < stretches.size() && i < these.size(); ++i)
      stretches[i] = std::min(stretches[i], these[i]);
  }
  host.recordPolls = false;
  const size_t n = stretches.size();
  size_t longest = 0;
  for (size_t i = 1; i + 1 < n; ++i)
    if (stretches[i] > stretches[longest]) longest = i;
  std::printf("%-7s render %8.1f ms, %zu polls, shortest of %d renders: start to poll 1 %.1f ms; "
              "between polls at most %.1f ms (before poll %zu, the last is %zu); last poll to "
              "the return %.1f ms\n",
              kernel.name, fastest * 1e3, n - 1, runs, stretches[0] * 1e3,
              stretches[longest] * 1e3, longest + 1, n - 1, stretches[n - 1] * 1e3);
  double worst = 0;
  for (double stretch : stretches) worst = std::max(worst, stretch);
  return worst;
}

#if defined(SPECTRAVELLE_VECTOR_KERNELS)
// The line passes alone, rows then columns of a w x h plane pair whose
// pages are touched, one thread: the kernels' own work, without what every
// render adds whatever its kernel (its fresh pages, the conversion of the
// samples, the interleaving of the output).
void TimePasses(int runs) {
  const LineKernel* kernels[3];
  const int count = Kernels(kernels);
  std::printf("\nThe line passes of a plane, one thread, fastest of %d turns (ms)\n%-11s", runs,
              "size");
  for (int k = 1; k < count; ++k) std::printf(" %9s", kernels[k]->name);
  std::printf(" %9s\n", "ratio");
  static const int sizes[][2] = {{1024, 1024}, {2048, 2048}, {4000, 4000}, {6000, 4000}};
  for (const auto& size : sizes) {
    const int w = size[0], h = size[1];
    std::vector<float> re(size_t(w) * size_t(h), 0.25f), im(re.size(), 0.0f);
    double best[3] = {1e30, 1e30, 1e30};
    for (int run = 0; run < runs; ++run) {
      for (int k = 1; k < count; ++k) {
        const double start = Seconds();
        TransformLinePass(*kernels[k], nullptr, nullptr, 1, 0, w, h, re.data(), im.data(), w, 1);
        TransformLinePass(*kernels[k], nullptr, nullptr, 1, 0, h, w, re.data(), im.data(), 1, w);
        best[k] = std::min(best[k], Seconds() - start);
      }
    }
    std::printf("%5dx%-5d", w, h);
    for (int k = 1; k < count; ++k) std::printf(" %9.1f", best[k] * 1e3);
    if (count > 2) std::printf(" %9.2f", best[1] / best[count - 1]);
    std::printf("\n");
  }
}
#endif

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--passes") == 0) {
#if defined(SPECTRAVELLE_VECTOR_KERNELS)
    TimePasses(6);
#else
    std::printf("a build without vector kernels has no line passes to time\n");
#endif
    return 0;
  }
  const bool previewOnly = argc > 1 && std::strcmp(argv[1], "--preview") == 0;
  const bool sizesOnly = argc > 1 && std::strcmp(argv[1], "--sizes") == 0;
  const bool scalingOnly = argc > 1 && std::strcmp(argv[1], "--scaling") == 0;
  if (argc > 1 && std::strcmp(argv[1], "--crossover") == 0) {
    TimeCrossover(ProcessorLineKernel(), MachineCores(), 20);
    return 0;
  }
  const LineKernel& chosen = ProcessorLineKernel();
  const int cores = MachineCores();
  if (!previewOnly && !scalingOnly) TimeSizes(3);
  if (!previewOnly && !sizesOnly) TimeScaling(chosen, cores, 3);
  if (!sizesOnly && !scalingOnly) {
    std::printf("\nPreview: full render of a 4000 x 4000 RGB area (%d cores)\n", cores);
    BenchHost host(4000, 4000, 3, plugInModeRGBColor);
    // As the dialog's renders, which keep their threads for the session.
    host.keepWorkers = true;
    const LineKernel* kernels[3];
    const int count = Kernels(kernels);
    PollGaps(*kernels[0], host, 1);
    for (int threads : {1, cores}) {
      host.threads = threads;
      std::printf("\n%d thread%s:\n", threads, threads == 1 ? "" : "s");
      double longest = 0;
      for (int k = 1; k < count; ++k) {
        const double stretch = PollGaps(*kernels[k], host, 3);
        if (kernels[k] == &chosen) longest = stretch;
      }
#ifdef _WIN32
      std::printf("%s with %d thread%s, with the dialog's stop poll:\n", chosen.name, threads,
                  threads == 1 ? "" : "s");
      TimePreviewResponse(host, chosen, longest, 15);
#else
      (void)longest;
#endif
    }
    host.ReleaseWorkspace();
  }
  return 0;
}
