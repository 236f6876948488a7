// A minimal host for timing renders: an interleaved 8-bit image, a parameter
// block and an abortProc that never stops the render but can record when the
// engine polls.
#pragma once

#include <cstdint>
#include <vector>

#include "host/InstanceData.h"

class BenchHost {
 public:
  BenchHost(int width, int height, int planes, int16 imageMode);
  BenchHost(const BenchHost&) = delete;
  BenchHost& operator=(const BenchHost&) = delete;

  // RenderSpectrum on the whole image; returns the result word.
  int16 Render();

  // Poll times in seconds since the render began, when recording is on.
  bool recordPolls = false;
  std::vector<double> polls;

  std::vector<unsigned char> in, out;
  FilterRecord record{};
  InstanceData instance{};

 private:
  static Boolean PSAPI Abort();
  static BenchHost* current;
  Parameters parameters{DefaultBrightness};
  char* master;
  int16 result = 0;
  double startSeconds = 0;
};

// Monotonic seconds.
double Seconds();
