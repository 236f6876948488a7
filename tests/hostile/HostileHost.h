// The host of the hostile campaign: it runs one HostileCase against the
// plug-in's PluginMain, delivering every buffer against a no-access page
// (GuardedBuffer), and keeps what a check at the end needs to know.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "GuardedBuffer.h"
#include "HostileCase.h"
#include "api/InstanceData.h"

typedef void(PSAPI* HostilePluginEntry)(int16 selector, void* record, intptr_t* data, int16* result);

// One delivered buffer of the request: its rectangle and planes, the
// guarded memory, and where its rows start.
struct DeliveredBuffer {
  Rect rect{};
  int planes = 0;
  int32 rowBytes = 0;
  int32 row = 0;  // the bytes of a row's pixels
  std::unique_ptr<GuardedBuffer> memory;
  unsigned char* first = nullptr;  // row 0
  std::vector<unsigned char> delivered;  // the whole block as handed over
};

class HostileHost {
 public:
  HostileHost(HostilePluginEntry entry, intptr_t* data);
  ~HostileHost();

  // Runs the case's selectors, then continue while a request stands, as a
  // host does. Failures go to `problems`.
  void Run(const HostileCase& c);

  std::vector<std::string> problems;
  const HostileCase* current = nullptr;
  FilterRecord* record = nullptr;
  std::vector<unsigned char> image;  // width x height pixels of planes + 1 samples
  DeliveredBuffer in, out, mask;
  int lastContinueResult = 1;
  bool anyFailed = false;  // a selector of the case gave a nonzero result
  // The brightness of the plug-in's block at the end (the default without
  // one), or INT32_MIN when the block was the host's.
  int32 lastBrightness = 50;
  int16 lastResult = 0;
  int abortCalls = 0;
  int deliveries = 0;
  std::vector<std::pair<int32, int32>> progress;

  // What the callbacks reach.
  OSErr Deliver();
  bool Abort();
  void Progress(int32 done, int32 total);
  int BytesPerSample() const;
  int ImagePlanes() const { return current->planes + 1; }

 private:
  void Call(int16 selector);
  void Prepare(const HostileCase& c);
  void CheckBuffers(const char* when);
  void ReleaseParameters();
  void Fill(DeliveredBuffer& buffer, const Rect& rect, int lo, int hi, bool mask);

  HostilePluginEntry entry;
  intptr_t* data;
  std::unique_ptr<GuardedBuffer> recordMemory;
  AboutRecord about{};
  PlatformData platform{};
  std::vector<char*> hostBlocks;
};
