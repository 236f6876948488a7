// A host of the plug-in API in one process, for native builds that link the
// dispatch directly (with the stand-ins of StandIns.h): an image of any
// mode, a FilterRecord over it, an advanceState that delivers each request
// in fresh buffers of exactly the size the request needs (so that the
// sanitizer sees any access past them), an abortProc that can stop at any
// call, and the host protocol's loop of selectors.
#pragma once

#include <cstdint>
#include <vector>

#include "api/InstanceData.h"

typedef void(PSAPI* PluginEntryPoint)(int16 selector, void* record, intptr_t* data, int16* result);

class SimulatedHost {
 public:
  // entry: the PluginMain to drive, linked in or loaded from a DLL.
  SimulatedHost(PluginEntryPoint entry, int width, int height, int planes, int16 imageMode);
  ~SimulatedHost();
  SimulatedHost(const SimulatedHost&) = delete;
  SimulatedHost& operator=(const SimulatedHost&) = delete;

  // The selector through PluginMain; the result word it left.
  int16 Call(int16 selector);
  // parameters (when dialog), prepare, start, continue while a request
  // stands (at most `continues` times), finish, up to the first selector
  // that fails; its result, or the finish's.
  int16 Run(bool dialog, int continues = 4);
  // Frees what a host frees after a run: the parameter handle (both system
  // blocks of the plug-in's own format) and the instance data.
  void Release();

  // The output buffer now, and as it was when the last selector was called.
  const std::vector<uint8_t>& LastOutput() const { return out; }
  const std::vector<uint8_t>& OutputBeforeLastCall() const { return outBeforeCall; }
  int16 lastSelector = -1;

  int width, height, planes, bytesPerSample;
  FilterRecord record{};
  intptr_t data = 0;
  int16 result = 0;
  std::vector<uint8_t> image;  // width x height pixels, interleaved, no padding
  std::vector<uint8_t> in, out, mask;
  int abortCalls = 0;
  int stopAtAbortCall = 0;  // 0: never
  std::vector<std::pair<int32, int32>> progress;
  bool inChanged = false;  // a delivered input buffer changed under the plug-in
  int deliveries = 0;
  // How the host lays out its buffers: bytes added to each row's stride
  // (negative: shorter than a row), rows bottom up, and the column stride
  // it reports.
  int32 strideExtra = 0;
  bool bottomUp = false;
  int32 columnBytes = 0;

  static SimulatedHost* current;

 private:
  PluginEntryPoint entry;
  void CheckInput();
  std::vector<uint8_t> inDelivered, outBeforeCall;
};
