// A host for render tests: a FilterRecord over interleaved in and out images
// with padded rows, a parameter block, and callbacks that record their calls.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "host/InstanceData.h"

class FakeHost {
 public:
  // An image of width x height pixels; workRect covers all of it.
  FakeHost(int width, int height, int planes, int16 imageMode);
  ~FakeHost();
  FakeHost(const FakeHost&) = delete;
  FakeHost& operator=(const FakeHost&) = delete;

  void SetIn(int row, int column, int plane, int value);
  int In(int row, int column, int plane) const;
  int Out(int row, int column, int plane) const;
  // Plane p of every pixel in turn, row by row.
  void FillPlane(int plane, const std::vector<int>& samples);
  std::vector<int> OutPlane(int plane) const;

  void SetBrightness(int16 brightness) { parameters.brightness = brightness; }
  // abortProc answers true at its call number `call` (1 = the first); 0 never.
  void StopAtAbortCall(int call) { stopAtCall = call; }
  void Render();

  int width;
  int height;
  int bytesPerSample;
  int pixelBytes;
  std::vector<unsigned char> in, out;
  FilterRecord record{};
  InstanceData instance{};
  Parameters parameters{DefaultBrightness};
  int16 result = 12345;
  int abortCalls = 0;
  int stopAtCall = 0;
  std::vector<std::pair<int, int>> progress;
  // Runs inside progressProc, as a dialog's handlers would between planes.
  std::function<void(FakeHost&, int done)> onProgress;
  // Runs inside abortProc, before it answers; call counts from 1.
  std::function<void(FakeHost&, int call)> onAbort;

 private:
  int Offset(int row, int column, int plane) const;
  int Load(const std::vector<unsigned char>& image, int row, int column, int plane) const;
  char* master;
  static FakeHost* current;
  static Boolean PSAPI Abort();
  static void PSAPI Progress(int32 done, int32 total);
};

// A host record for the stop polls of Transform2D, which never asks to stop.
struct PollingRecord {
  FilterRecord record{};
  InstanceData instance{};
  int16 result = 0;
  PollingRecord() {
    instance.filterRecord = &record;
    instance.result = &result;
  }
};
