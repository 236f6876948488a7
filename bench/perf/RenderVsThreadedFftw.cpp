// The render of a 6000 x 4000 RGB image (and of a 1024 x 1024 gray one)
// against FFTW's float 2-D transform of the same planes, with one thread
// and with every core: FFTW planned with FFTW_MEASURE (not timed) and, for
// several threads, fftwf_plan_with_nthreads, its centring, magnitude and
// conversions split among the same threads. Each time is the fastest of
// turns taken in turn. Lines "RESULT name ms" are for compare-with-fftw.sh.
#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "BenchHost.h"
#include "engine/kernels/LineKernel.h"

namespace {

// Rows first .. end - 1 of a band of `threads` bands, on as many threads.
template <class Rows>
void InBands(int threads, int height, Rows rows) {
  // Neighbouring bands share one rounded quotient as end and start, so no row is missed or done
  // twice: 4000 rows on 3 threads give 0 .. 1332, 1333 .. 2665 and 2666 .. 3999.
  std::vector<std::thread> others;
  for (int t = 1; t < threads; ++t)
    others.emplace_back([=] { rows(height * t / threads, height * (t + 1) / threads); });
  rows(0, height / threads);
  // The callers' lambdas refer to their locals, and the step that follows needs every band
  // finished, so no thread may outlive this call.
  for (std::thread& other : others) other.join();
}

// One plan and one complex buffer serve all colour planes in turn. `in` refers to the host's own
// pixels, so the BenchHost must outlive this object, which owns raw FFTW memory and is therefore
// passed by pointer, not copied.
class FftwImage {
 public:
  FftwImage(const BenchHost& host, int threads)
      : w(host.layout.width), h(host.layout.height), planes(host.layout.planes),
        colour(host.layout.colourPlanes), threads(threads), in(host.in), out(host.in.size()) {
    data = fftwf_alloc_complex(size_t(w) * h);
    // The thread count applies only to plans made after this call. FFTW_MEASURE overwrites data
    // while planning, which does no harm because Run fills the buffer before each transform.
    fftwf_plan_with_nthreads(threads);
    plan = fftwf_plan_dft_2d(h, w, data, data, FFTW_FORWARD, FFTW_MEASURE);
  }
  ~FftwImage() {
    fftwf_destroy_plan(plan);
    fftwf_free(data);
  }

  void Run() {
    for (int p = 0; p < colour; ++p) {
      InBands(threads, h, [&](int first, int end) { Centred(p, first, end); });
      fftwf_execute(plan);
      InBands(threads, h, [&](int first, int end) { Magnitudes(p, first, end); });
    }
  }

 private:
  void Centred(int p, int first, int end) {
    const double toFloat = 1.0 / 255.0;
    for (int r = first; r < end; ++r) {
      for (int c = 0; c < w; ++c) {
        const size_t k = size_t(r) * w + c;
        const float x = float(in[k * planes + p] * toFloat);
        // For even sizes, changing the sign in a chessboard pattern moves the zero frequency to
        // row h / 2, column w / 2. Subtracting from 0 keeps a black pixel at +0, where negation
        // would give -0.
        data[k][0] = (r + c) & 1 ? 0.0f - x : x;
        data[k][1] = 0.0f;
      }
    }
  }
  void Magnitudes(int p, int first, int end) {
    // FFTW does not normalise its sums, hence the division by the pixel count: at 1024 x 1024 the
    // scale is about 0.243, so a sum of 100 becomes 24.3 and is stored as 24.
    const double scale = 255.0 * 20.0 * 50 / (double(w) * h);
    for (int r = first; r < end; ++r) {
      for (int c = 0; c < w; ++c) {
        const size_t k = size_t(r) * w + c;
        const double v = (std::fabs(data[k][0]) + std::fabs(data[k][1])) * scale;
        // The clamp comes before the conversion, since a double beyond the range of int has no
        // defined result.
        out[k * planes + p] = static_cast<unsigned char>(v >= 255 ? 255 : int(v + 0.5));
      }
    }
  }

  int w, h, planes, colour, threads;
  const std::vector<unsigned char>& in;
  std::vector<unsigned char> out;
  fftwf_complex* data;
  fftwf_plan plan;
};

struct Case {
  int width, height, planes;
  int16 mode;
  const char* name;
};

// counts must begin with 1: the last ratio printed divides by fftwBest[0] as the single-threaded
// time.
void Compare(const Case& c, const std::vector<int>& counts, int cores, int turns) {
  BenchHost host(c.width, c.height, c.planes, c.mode);
  std::vector<FftwImage*> fftw;
  for (int t : counts) fftw.push_back(new FftwImage(host, t));
  std::vector<const LineKernel*> kernels;
  for (LineKernelId id : {LineKernelId::Sse2, LineKernelId::Avx2})
    if (const LineKernel* kernel = VectorLineKernel(id)) kernels.push_back(kernel);
  std::vector<double> fftwBest(counts.size(), 1e30);
  std::vector<std::vector<double>> renderBest(kernels.size(), std::vector<double>(counts.size(), 1e30));
  // FFTW and the kernels alternate within a turn, so a slow spell of the machine tends to hit
  // both, and the minimum discards it.
  for (int turn = 0; turn < turns; ++turn) {
    for (size_t i = 0; i < counts.size(); ++i) {
      double start = Seconds();
      fftw[i]->Run();
      fftwBest[i] = std::min(fftwBest[i], Seconds() - start);
      for (size_t k = 0; k < kernels.size(); ++k) {
        host.threads = counts[i];
        start = Seconds();
        host.Render(*kernels[k]);
        renderBest[k][i] = std::min(renderBest[k][i], Seconds() - start);
      }
    }
  }
  for (size_t i = 0; i < counts.size(); ++i) {
    std::printf("%5dx%-5d %-4s %2d thr  FFTW %8.1f ms", c.width, c.height, c.name, counts[i],
                fftwBest[i] * 1e3);
    for (size_t k = 0; k < kernels.size(); ++k)
      std::printf("  %s %8.1f ms (%.2f x FFTW, %.2f x FFTW 1 thr)", kernels[k]->name,
                  renderBest[k][i] * 1e3, renderBest[k][i] / fftwBest[i],
                  renderBest[k][i] / fftwBest[0]);
    std::printf("   (%d cores)\n", cores);
    std::printf("RESULT fftw-%s-%dx%d-%d %.2f\n", c.name, c.width, c.height, counts[i], fftwBest[i] * 1e3);
    for (size_t k = 0; k < kernels.size(); ++k)
      std::printf("RESULT native-%s-%s-%dx%d-%d %.2f\n", kernels[k]->name, c.name, c.width, c.height,
                  counts[i], renderBest[k][i] * 1e3);
  }
  std::fflush(stdout);
  for (FftwImage* f : fftw) delete f;
}

}  // namespace

int main() {
  fftwf_init_threads();
  const int cores = MachineCores();
  const std::vector<int> counts{1, cores};
  std::printf("Render (native build) against FFTW float, fastest of 5 turns, on %d cores\n", cores);
  Compare(Case{6000, 4000, 3, plugInModeRGBColor, "RGB"}, counts, cores, 5);
  Compare(Case{1024, 1024, 1, plugInModeGrayScale, "gray"}, counts, cores, 15);
  // Compare has destroyed its plans by now, as this call requires.
  fftwf_cleanup_threads();
  return 0;
}
