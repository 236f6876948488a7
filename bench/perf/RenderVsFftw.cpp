// RenderSpectrum of one 8-bit grayscale plane against FFTW's single-threaded
// float 2-D complex transform of the same data, planned with FFTW_MEASURE,
// with the centring, the magnitude and the conversion back done around it
// as the render does them. Prints the ratios of the medians at the end.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "BenchHost.h"
#include "BenchSizes.h"
#include "engine/kernels/LineKernel.h"
#include "engine/kernels/ScalarKernel.h"

namespace {

struct FftwPlane {
  int w, h;
  std::vector<unsigned char> in, out;
  fftwf_complex* data;
  fftwf_plan plan;

  FftwPlane(int width, int height) : w(width), h(height), in(size_t(w) * h), out(in.size()) {
    data = fftwf_alloc_complex(in.size());
    plan = fftwf_plan_dft_2d(h, w, data, data, FFTW_FORWARD, FFTW_MEASURE);
    for (size_t k = 0; k < in.size(); ++k) in[k] = static_cast<unsigned char>((k * 2654435761u) >> 24);
  }
  ~FftwPlane() {
    fftwf_destroy_plan(plan);
    fftwf_free(data);
  }

  void Run() {
    const float toFloat = float(1.0 / 255.0);
    for (int r = 0; r < h; ++r) {
      for (int c = 0; c < w; ++c) {
        const size_t k = size_t(r) * w + c;
        const float x = float(in[k]) * toFloat;
        data[k][0] = (r + c) & 1 ? 0.0f - x : x;
        data[k][1] = 0.0f;
      }
    }
    fftwf_execute(plan);
    const double scale = 255.0 * 20.0 * 50 / (double(w) * h);
    for (size_t k = 0; k < in.size(); ++k) {
      const double v = (std::fabs(data[k][0]) + std::fabs(data[k][1])) * scale;
      out[k] = static_cast<unsigned char>(v >= 255 ? 255 : int(v + 0.5));
    }
  }
};

void Fftw(benchmark::State& state, BenchSize size) {
  FftwPlane plane(size.width, size.height);
  for (auto _ : state) {
    plane.Run();
    benchmark::DoNotOptimize(plane.out.data());
  }
}

// The scalar steps and each vector kernel, whether or not this processor
// runs it: the table names them all.
const LineKernel* KernelOf(LineKernelId id) {
  return id == LineKernelId::Scalar ? &ScalarLineKernel() : VectorLineKernel(id);
}

const char* KernelName(LineKernelId id) {
  return id == LineKernelId::Scalar ? "scalar" : id == LineKernelId::Sse2 ? "SSE2" : "AVX2";
}

void Render(benchmark::State& state, BenchSize size, LineKernelId id) {
  const LineKernel* kernel = KernelOf(id);
  if (kernel == nullptr) {
    state.SkipWithError("kernel not available here");
    return;
  }
  BenchHost host(size.width, size.height, 1, plugInModeGrayScale);
  for (auto _ : state) {
    if (host.Render(*kernel) != RenderDone) state.SkipWithError("render failed");
    benchmark::DoNotOptimize(host.out.data());
  }
}

std::string SizeName(BenchSize s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

// Keeps the time per iteration of every benchmark for the ratio table: the
// median of its repetitions where it has several (the machine may be
// shared), else its one run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  static std::string Plain(const std::string& name) {
    return name.substr(0, name.find("/repeats:"));
  }
  std::map<std::string, double> seconds;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const std::string suffix = "_" + run.aggregate_name;
      std::string name = run.benchmark_name();
      if (run.run_type == Run::RT_Aggregate) {
        if (run.aggregate_name != "median") continue;
        name = name.substr(0, name.size() - suffix.size());
        seconds[Plain(name)] = run.GetAdjustedRealTime() / 1e3;
      } else {
        seconds[Plain(name)] = run.real_accumulated_time / double(run.iterations);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

void PrintRatios(const RatioReporter& reporter) {
  std::printf("\nRenderSpectrum / FFTW (one 8-bit plane)\n%-11s %9s", "size", "FFTW ms");
  for (LineKernelId k : {LineKernelId::Scalar, LineKernelId::Sse2, LineKernelId::Avx2})
    std::printf(" %8s ms %7s", KernelName(k), "ratio");
  std::printf("\n");
  for (BenchSize s : BenchSizes) {
    const auto fftw = reporter.seconds.find("FFTW/" + SizeName(s));
    if (fftw == reporter.seconds.end()) continue;
    std::printf("%-11s %9.1f", SizeName(s).c_str(), fftw->second * 1e3);
    for (LineKernelId k : {LineKernelId::Scalar, LineKernelId::Sse2, LineKernelId::Avx2}) {
      const auto r = reporter.seconds.find(std::string("Render/") + KernelName(k) + "/" + SizeName(s));
      if (r == reporter.seconds.end()) {
        std::printf(" %11s %7s", "-", "-");
      } else {
        std::printf(" %11.1f %7.2f", r->second * 1e3, r->second / fftw->second);
      }
    }
    std::printf("\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  for (BenchSize s : BenchSizes) {
    benchmark::RegisterBenchmark(("FFTW/" + SizeName(s)).c_str(), Fftw, s)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5);
    for (LineKernelId k : {LineKernelId::Scalar, LineKernelId::Sse2, LineKernelId::Avx2}) {
      const std::string name = std::string("Render/") + KernelName(k) + "/" + SizeName(s);
      // The scalar steps are slow and only the reference: one run.
      benchmark::RegisterBenchmark(name.c_str(), Render, s, k)
          ->Unit(benchmark::kMillisecond)
          ->Repetitions(k == LineKernelId::Scalar ? 1 : 5);
    }
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintRatios(reporter);
  return 0;
}
