// Prints checksums of fixed transforms and renders, one line per case, so that
// the native and the Windows builds can be compared bit for bit. On Windows,
// given a plug-in DLL, the renders are also made through its PluginMain;
// natively through the continue selector's render that the DLL runs.
//
//   render_checksum [PLUGIN.8bf]
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "FakeHost.h"
#include "RecordChecksum.h"
#include "api/InstanceData.h"
#include "engine/reference/ScalarSteps.h"
#include "engine/transform/ChirpPlan.h"
#include "kernels/KernelPlanes.h"

namespace {

// Deterministic on every platform, unlike the standard distributions.
struct Lcg {
  uint32_t state;
  uint32_t Next() {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  }
};

struct Fnv {
  uint64_t hash = 1469598103934665603ull;
  void Add(const void* data, size_t bytes) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < bytes; ++i) hash = (hash ^ p[i]) * 1099511628211ull;
  }
};

void Print(const char* name, int a, int b, const Fnv& fnv) {
  std::printf("%s %d %d %016llx\n", name, a, b, static_cast<unsigned long long>(fnv.hash));
}

void ChecksumLines() {
  static const int lengths[] = {2, 3, 5, 8, 17, 64, 100, 257, 1000, 4001, 32767};
  for (int n : lengths) {
    ChirpPlan plan{};
    if (CreateChirpPlan(&plan, n, n) != 0) return;
    Lcg lcg{uint32_t(n)};
    std::vector<float> re(n), im(n);
    for (int j = 0; j < n; ++j) {
      re[j] = float(lcg.Next() % 65536) / 65536.0f - 0.5f;
      im[j] = float(lcg.Next() % 65536) / 65536.0f - 0.5f;
    }
    Fnv fnv;
    fnv.Add(plan.fft.sine, sizeof(float) * (3 * plan.convolutionSize / 4));
    fnv.Add(plan.chirpRe, sizeof(float) * 2 * n);
    fnv.Add(plan.kernelRe, sizeof(float) * 2 * plan.convolutionSize);
    for (int inverse = 0; inverse <= 1; ++inverse) {
      ChirpTransform(&plan, inverse, re.data(), im.data());
      fnv.Add(re.data(), sizeof(float) * n);
      fnv.Add(im.data(), sizeof(float) * n);
    }
    ReleaseChirpPlan(&plan);
    Print("line", n, 1, fnv);
  }
}

struct RenderCase {
  int width, height, planes;
  int16 mode;
  int16 brightness;
};

void FillHost(FakeHost& host, uint32_t seed) {
  Lcg lcg{seed};
  const int ceiling = host.bytesPerSample == 2 ? 40000 : 256;
  for (int r = 0; r < host.height; ++r)
    for (int c = 0; c < host.width; ++c)
      for (int p = 0; p < host.layout.planes; ++p)
        host.SetIn(r, c, p, int(lcg.Next() % uint32_t(ceiling)));
}

// The render's steps one by one, to checksum the float planes it keeps
// inside, with the kernel the processor gets.
void ChecksumFloatPlane(FakeHost& host, Fnv* fnv) {
  const SampleLayout& layout = host.layout;
  const LineKernel& kernel = ProcessorLineKernel();
  const size_t count = size_t(layout.width) * layout.height;
  std::vector<float> re(count), im(count, 0.0f);
  float* buffers[1] = {re.data()};
  ReadPlanes(layout, buffers, 1);
  if (Transform2DByKernel(kernel, nullptr, nullptr, 1, 0, layout.width, layout.height, re.data(),
                          im.data()) != RenderDone)
    return;
  fnv->Add(re.data(), sizeof(float) * count);
  fnv->Add(im.data(), sizeof(float) * count);
  TransposePlane(layout.height, layout.width, re.data());
  TransposePlane(layout.height, layout.width, im.data());
  StoreMagnitude(re.data(), im.data(), count, host.brightness);
  fnv->Add(re.data(), sizeof(float) * count);
}

const RenderCase renderCases[] = {
    {61, 47, 1, plugInModeGrayScale, 50}, {33, 29, 4, plugInModeRGBColor, 7},
    {40, 21, 3, plugInModeRGB48, 100},    {1, 17, 1, plugInModeGrayScale, 30},
    {17, 1, 2, plugInModeGray16, 12},     {5, 4, 10, plugInModeGray16, 3},
    {256, 300, 1, plugInModeGrayScale, 1}, {97, 89, 3, plugInModeRGBColor, -5},
};

void ChecksumRenders() {
  uint32_t seed = 1;
  for (const RenderCase& c : renderCases) {
    Fnv floats;
    {
      FakeHost host(c.width, c.height, c.planes, c.mode);
      FillHost(host, seed);
      host.SetBrightness(c.brightness);
      ChecksumFloatPlane(host, &floats);
    }
    Print("plane", c.width, c.height, floats);
    FakeHost host(c.width, c.height, c.planes, c.mode);
    FillHost(host, seed++);
    host.SetBrightness(c.brightness);
    host.Render();
    Fnv bytes;
    bytes.Add(host.out.data(), host.out.size());
    Print("render", c.width, c.height, bytes);
    // The result word the plug-in reported for the same outcome.
    std::printf("result %d\n", host.status == RenderDone ? 0 : -1);
  }
}

// The host's record of the whole image of host, with the brightness in a
// parameter block of the host's.
struct WholeImageRecord {
  FilterRecord record{};
  Parameters block{};
  char* master = reinterpret_cast<char*>(&block);

  WholeImageRecord(FakeHost& host, const RenderCase& c) {
    block.brightness = c.brightness;
    record.parameters = &master;
    record.imageSize = Point{int16(c.height), int16(c.width)};
    record.planes = int16(c.planes);
    record.imageMode = c.mode;
    record.filterRect = Rect{0, 0, int16(c.height), int16(c.width)};
    record.inRect = record.outRect = record.filterRect;
    record.inHiPlane = record.outHiPlane = int16(c.planes - 1);
    record.inData = host.in.data();
    record.outData = host.out.data();
    record.inRowBytes = int32(host.layout.inRowBytes);
    record.outRowBytes = int32(host.layout.outRowBytes);
  }
};

// The same images as ChecksumRenders, the same checksums expected.
void ChecksumRecordRenders(RecordRenderer render) {
  uint32_t seed = 1;
  for (const RenderCase& c : renderCases) {
    FakeHost host(c.width, c.height, c.planes, c.mode);
    FillHost(host, seed++);
    WholeImageRecord whole(host, c);
    const OSErr result = render(&whole.record);
    Fnv bytes;
    bytes.Add(host.out.data(), host.out.size());
    Print("plugin", c.width, c.height, bytes);
    std::printf("result %d\n", int(result));
  }
}

}  // namespace

int main(int argc, char** argv) {
  RecordRenderer render = &RenderRecordInProcess;
#ifdef _WIN32
  if (argc > 1) {
    if (!LoadChecksumPlugin(argv[1])) {
      std::fprintf(stderr, "render_checksum: cannot load the PluginMain of %s\n", argv[1]);
      return 1;
    }
    render = &RenderRecordThroughPlugin;
  }
#else
  (void)argc;
  (void)argv;
#endif
  ChecksumLines();
  ChecksumRenders();
  ChecksumRecordRenders(render);
  return 0;
}
