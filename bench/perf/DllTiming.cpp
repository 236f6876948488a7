// The continue selector's render through plug-in DLLs, as a host runs them:
// each DLL given on the command line loaded into this one process, a whole
// filter run (start, continue, finish) of an 8-bit image five times in a
// row with one thread and with every processor (SPECTRAVELLE_THREADS), the
// DLLs and thread counts taking turns. The first render of each series pays
// for what a process does once; renders 2 to 5 are what a user filtering
// again sees. Prints the fastest and the mean of renders 2 to 5 and the
// speed-up of every processor over one thread.
//   dll_timing [--size W H PLANES] [--rounds N] [--threads N] PLUGIN.8bf ...
// (--threads: the count to compare with one thread, instead of every
// processor).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "api/InstanceData.h"

namespace {

typedef void(PSAPI* PluginEntry)(int16 selector, void* record, intptr_t* data, int16* result);

double Seconds() {
  LARGE_INTEGER now, frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return double(now.QuadPart) / double(frequency.QuadPart);
}

int Processors() {
  DWORD_PTR process = 0, system = 0;
  GetProcessAffinityMask(GetCurrentProcess(), &process, &system);
  int count = 0;
  for (; process != 0; process &= process - 1) ++count;
  return count > 0 ? count : 1;
}

struct Image {
  int width, height, planes;
  std::vector<uint8_t> in, out;
};
Image* image = nullptr;
FilterRecord* current = nullptr;

OSErr PSAPI Deliver() {
  current->inData = image->in.data();
  current->outData = image->out.data();
  current->inRowBytes = current->outRowBytes = int32(image->width) * image->planes;
  current->inColumnBytes = current->outColumnBytes = int16(image->planes);
  current->inPlaneBytes = current->outPlaneBytes = 1;
  return noErr;
}
Boolean PSAPI NoAbort() { return 0; }

// One whole run; the seconds it took, or a negative number on failure.
double TimedRun(PluginEntry entry, uint32_t* checksum) {
  FilterRecord record{};
  PlatformData platform{};
  record.imageSize = Point{int16(image->height), int16(image->width)};
  record.wholeSize = record.imageSize;
  record.planes = int16(image->planes);
  record.imageMode = image->planes == 3 ? plugInModeRGBColor : plugInModeGrayScale;
  record.filterRect = Rect{0, 0, int16(image->height), int16(image->width)};
  record.inLayerPlanes = int16(image->planes);
  record.advanceState = Deliver;
  record.abortProc = NoAbort;
  record.platformData = &platform;
  record.maxSpace = record.bufferSpace = 1 << 20;
  current = &record;
  intptr_t data = 0;
  int16 result = 0;
  const double start = Seconds();
  for (int16 selector : {filterSelectorStart, filterSelectorContinue, filterSelectorFinish}) {
    entry(selector, &record, &data, &result);
    if (result != noErr) return -1;
  }
  const double took = Seconds() - start;
  uint32_t sum = 2166136261u;
  for (uint8_t b : image->out) sum = (sum ^ b) * 16777619u;
  *checksum = sum;
  return took;
}

struct Series {
  double fastest = 1e30, total = 0;
  int renders = 0;
  uint32_t checksum = 0;
};

}  // namespace

int main(int argc, char** argv) {
  int width = 1024, height = 1024, planes = 1, rounds = 3, allThreads = 0;
  std::vector<std::string> dlls;
  for (int a = 1; a < argc; ++a) {
    if (std::strcmp(argv[a], "--size") == 0 && a + 3 < argc) {
      width = std::atoi(argv[a + 1]);
      height = std::atoi(argv[a + 2]);
      planes = std::atoi(argv[a + 3]);
      a += 3;
    } else if (std::strcmp(argv[a], "--threads") == 0 && a + 1 < argc) {
      allThreads = std::atoi(argv[++a]);
    } else if (std::strcmp(argv[a], "--rounds") == 0 && a + 1 < argc) {
      rounds = std::atoi(argv[++a]);
    } else {
      dlls.push_back(argv[a]);
    }
  }
  if (dlls.empty() || width < 1 || height < 1 || (planes != 1 && planes != 3) || rounds < 1) {
    std::fprintf(stderr, "usage: dll_timing [--size W H 1|3] [--rounds N] PLUGIN.8bf ...\n");
    return 2;
  }
  Image pixels{width, height, planes, {}, {}};
  pixels.in.resize(size_t(width) * height * planes);
  // 64-bit arithmetic: the same image in both builds.
  for (uint64_t k = 0; k < pixels.in.size(); ++k) pixels.in[k] = uint8_t((k * 7919 + k / 4099) % 251);
  pixels.out = pixels.in;
  image = &pixels;
  std::vector<PluginEntry> entries;
  for (const std::string& dll : dlls) {
    HMODULE module = LoadLibraryA(dll.c_str());
    PluginEntry entry = module == nullptr ? nullptr
                                          : reinterpret_cast<PluginEntry>(reinterpret_cast<void*>(
                                                GetProcAddress(module, "PluginMain")));
    if (entry == nullptr) {
      std::fprintf(stderr, "cannot load %s\n", dll.c_str());
      return 1;
    }
    entries.push_back(entry);
  }
  const int processors = Processors();
  const int counts[2] = {1, allThreads > 0 ? allThreads : processors};
  std::vector<Series> series(dlls.size() * 2);
  // Rounds of five renders of each DLL and count in turn: a shared
  // machine's load falls on all of them alike.
  for (int round = 0; round < rounds; ++round) {
    for (size_t d = 0; d < dlls.size(); ++d) {
      for (int c = 0; c < 2; ++c) {
        SetEnvironmentVariableA("SPECTRAVELLE_THREADS", std::to_string(counts[c]).c_str());
        Series& s = series[d * 2 + size_t(c)];
        for (int render = 1; render <= 5; ++render) {
          uint32_t checksum = 0;
          const double took = TimedRun(entries[d], &checksum);
          if (took < 0) {
            std::fprintf(stderr, "%s failed\n", dlls[d].c_str());
            return 1;
          }
          s.checksum = checksum;
          if (render == 1) continue;
          s.fastest = std::min(s.fastest, took);
          s.total += took;
          ++s.renders;
        }
      }
    }
  }
  std::printf("%dx%d, %d plane%s of 8 bits, %d processors, 1 and %d threads; renders 2 to 5 "
              "of %d series (ms)\n",
              width, height, planes, planes == 1 ? "" : "s", processors, counts[1], rounds);
  std::printf("%-60s %9s %9s %9s %9s %8s %10s\n", "plug-in", "1 fast", "1 mean", "all fast",
              "all mean", "x (mean)", "checksum");
  for (size_t d = 0; d < dlls.size(); ++d) {
    const Series& one = series[d * 2];
    const Series& all = series[d * 2 + 1];
    const double oneMean = one.total / one.renders, allMean = all.total / all.renders;
    std::printf("%-60s %9.1f %9.1f %9.1f %9.1f %8.2f %08x%s\n", dlls[d].c_str(), one.fastest * 1e3,
                oneMean * 1e3, all.fastest * 1e3, allMean * 1e3, oneMean / allMean, one.checksum,
                one.checksum == all.checksum ? "" : " (differs with all threads)");
  }
  return 0;
}
