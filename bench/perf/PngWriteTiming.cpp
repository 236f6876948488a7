// filterhost's PNG writer on a 6000 x 4000 RGB spectrum (24 MP, 8 bits): the
// one-stream writer on the calling thread against the bands on every
// processor, in the same process, alternating, the fastest of each; with
// the file sizes, which must stay within 2 % of each other.
//
//   png_write_timing [ROUNDS]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "BenchHost.h"
#include "Image.h"
#include "SampleScene.h"
#include "api/ImageMode.h"

namespace {

// A photograph-like scene, the sample image tiled with some grain, and the
// plug-in's spectrum of it: what filterhost writes after a run.
Image Spectrum(int width, int height) {
  BenchHost host(width, height, 3, plugInModeRGBColor);
  Image scene = SampleScene();
  uint32_t state = 7;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint8_t* from = scene.Row(y % scene.height) + size_t(x % scene.width) * 3;
      for (int p = 0; p < 3; ++p) {
        state = state * 1664525u + 1013904223u;
        int grain = int(state >> 29) - 4;
        host.in[(size_t(y) * width + x) * 3 + p] = uint8_t(std::clamp(from[p] + grain, 0, 255));
      }
    }
  }
  host.threads = MachineCores();
  if (host.Render(ProcessorLineKernel()) != RenderDone) std::printf("the render failed\n");
  Image spectrum;
  spectrum.width = width;
  spectrum.height = height;
  spectrum.colourPlanes = 3;
  spectrum.samples = host.out;
  return spectrum;
}

double Encode(const Image& image, int threads, size_t& size) {
  std::vector<uint8_t> file;
  std::string error;
  double start = Seconds();
  if (!EncodePng(image, file, error, PngWriting{threads})) std::printf("encoding failed: %s\n", error.c_str());
  double seconds = Seconds() - start;
  size = file.size();
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  Image spectrum = Spectrum(6000, 4000);
  int cores = MachineCores();
  double one = 1e9, all = 1e9;
  size_t oneSize = 0, allSize = 0;
  for (int round = 0; round < rounds; ++round) {
    one = std::min(one, Encode(spectrum, 1, oneSize));
    all = std::min(all, Encode(spectrum, 0, allSize));
  }
  std::printf("PNG write of a 6000 x 4000 RGB spectrum, %d processors (hardware threads %u), fastest of %d:\n",
              cores, std::thread::hardware_concurrency(), rounds);
  std::printf("  one stream, one thread:   %8.1f ms  %10zu bytes\n", one * 1000, oneSize);
  std::printf("  bands on every processor: %8.1f ms  %10zu bytes (%+.2f %%)\n", all * 1000, allSize,
              100.0 * (double(allSize) - double(oneSize)) / double(oneSize));
  std::printf("  %.2f times as fast\n", one / all);
  return 0;
}
