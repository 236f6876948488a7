// RenderSpectrum on one 8-bit plane beside FFTW's single-threaded float 2-D
// transform doing the same work: centring, transform, magnitude, conversion.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/MagnitudeRender.h"

namespace {

constexpr int16 Brightness = DefaultBrightness;

// Width, then height. A side must fit int16, at most 32767, because Host narrows both for its
// Rect.
const int sizes[][2] = {{1024, 1024}, {1920, 1080}, {3000, 2000}, {4001, 3001}, {6000, 4000}};

std::vector<unsigned char> Image(int w, int h) {
  std::vector<unsigned char> image(size_t(w) * h);
  // A fixed start gives both benchmarks the same samples at a given size.
  uint32_t state = 12345;
  for (unsigned char& sample : image) {
    state = state * 1664525u + 1013904223u;
    sample = static_cast<unsigned char>(state >> 24);
  }
  return image;
}

// A grayscale host record over the whole image, without callbacks.
struct Host {
  // record and instance point into this object and its buffers, so a Host must not be copied or
  // moved, nor its vectors resized.
  std::vector<unsigned char> in, out;
  Parameters parameters{Brightness};
  char* master = reinterpret_cast<char*>(&parameters);
  int16 result = 0;
  FilterRecord record{};
  InstanceData instance{};

  Host(int w, int h) : in(Image(w, h)), out(in.size()) {
    record.parameters = &master;
    record.planes = 1;
    record.imageMode = plugInModeGrayScale;
    record.inData = in.data();
    record.outData = out.data();
    record.inRowBytes = record.outRowBytes = w;
    record.inColumnBytes = record.outColumnBytes = 1;
    instance.result = &result;
    instance.filterRecord = &record;
    // Height comes before width here: 1920 x 1080 gives {0, 0, 1080, 1920}.
    instance.workRect = Rect{0, 0, int16(h), int16(w)};
  }
};

void Render(benchmark::State& state, int w, int h) {
  Host host(w, h);
  for (auto _ : state) {
    RenderSpectrum(&host.instance);
    benchmark::DoNotOptimize(host.out.data());
  }
  if (host.result != 0) state.SkipWithError("render failed");
}

void CentreIntoComplex(const std::vector<unsigned char>& image, int w, int h, fftwf_complex* data) {
  for (int r = 0; r < h; ++r) {
    for (int c = 0; c < w; ++c) {
      const size_t k = size_t(r) * w + c;
      const float value = float(image[k] * (1.0 / 255.0));
      // Alternating signs move the zero frequency from the corner to the middle for even sides.
      // Subtracting from 0.0f keeps a black sample at +0, where plain negation would give -0.
      data[k][0] = (r + c) % 2 ? 0.0f - value : value;
      data[k][1] = 0.0f;
    }
  }
}

void MagnitudeToBytes(const fftwf_complex* data, size_t count, double scale,
                      std::vector<unsigned char>* out) {
  for (size_t k = 0; k < count; ++k) {
    // The magnitude is |re| + |im|, not the root of the squares: 3 and -4 give 7, not 5.
    const double v =
        (std::fabs(double(data[k][0])) + std::fabs(double(data[k][1]))) * scale * 255.0;
    // Halves round up: 99.5 becomes 100. The clamp must precede the cast, since converting a value
    // beyond the byte's range is undefined.
    const double n = std::trunc(v + 0.5);
    (*out)[k] = static_cast<unsigned char>(n > 255 ? 255 : n);
  }
}

void Fftw(benchmark::State& state, int w, int h) {
  const size_t count = size_t(w) * h;
  const std::vector<unsigned char> image = Image(w, h);
  std::vector<unsigned char> out(count);
  fftwf_complex* data = fftwf_alloc_complex(count);
  // FFTW takes the slowest-varying dimension first, hence h before w. Planning with FFTW_MEASURE
  // overwrites data, so the samples go in afterwards, and the planning stays outside the timed
  // loop.
  fftwf_plan plan = fftwf_plan_dft_2d(h, w, data, data, FFTW_FORWARD, FFTW_MEASURE);
  // FFTW does not normalise; dividing by count undoes the growth with the image's size.
  const double scale = Brightness * 20.0 / double(count);
  for (auto _ : state) {
    // The transform runs in place and leaves the spectrum in data, so each iteration must fill it
    // again.
    CentreIntoComplex(image, w, h, data);
    fftwf_execute(plan);
    MagnitudeToBytes(data, count, scale, &out);
    benchmark::DoNotOptimize(out.data());
  }
  fftwf_destroy_plan(plan);
  fftwf_free(data);
}

// Keeps each run's time per iteration so that the ratios can follow the table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}
  std::map<std::string, double> seconds;
  void ReportRuns(const std::vector<Run>& runs) override {
    // The time comes in the run's own unit: 12 ms is divided by 1000 and kept as 0.012 s.
    for (const Run& run : runs)
      seconds[run.benchmark_name()] = run.GetAdjustedRealTime() /
                                      benchmark::GetTimeUnitMultiplier(run.time_unit);
    ConsoleReporter::ReportRuns(runs);
  }
};

std::string SizeName(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

}  // namespace

int main(int argc, char** argv) {
  for (const auto& size : sizes) {
    const std::string name = SizeName(size[0], size[1]);
    benchmark::RegisterBenchmark(("Render/" + name).c_str(), Render, size[0], size[1])
        ->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark(("Fftw/" + name).c_str(), Fftw, size[0], size[1])
        ->Unit(benchmark::kMillisecond)->UseRealTime();
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n%-12s %12s %12s %8s\n", "size", "render ms", "fftw ms", "ratio");
  for (const auto& size : sizes) {
    const std::string name = SizeName(size[0], size[1]);
    // UseRealTime makes the library append this to the registered name, so the lookup needs it
    // too.
    const std::string suffix = name + "/real_time";
    const auto render = reporter.seconds.find("Render/" + suffix);
    const auto fftw = reporter.seconds.find("Fftw/" + suffix);
    // A benchmark filter on the command line can leave out either side; such a size gets no row.
    if (render == reporter.seconds.end() || fftw == reporter.seconds.end()) continue;
    std::printf("%-12s %12.1f %12.1f %8.2f\n", name.c_str(), render->second * 1e3,
                fftw->second * 1e3, render->second / fftw->second);
  }
  benchmark::Shutdown();
  return 0;
}
