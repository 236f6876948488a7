// The plug-in that a failure campaign drives: natively the dispatch linked
// in with the stand-ins and the counting heap; under Wine a test build of
// the DLL (SpectravelleCounted.8bf) that links the counting heap and exports
// its controls. The same campaign runs against either.
#pragma once

#include <memory>

#include "SimulatedHost.h"

struct CampaignPlugin {
  PluginEntryPoint entry;
  // The allocation numbered n (1 = the next) fails; 0: none.
  void (*failAllocation)(int n);
  int (*allocationsRequested)();
  // Engine heap blocks (the render's and the preview's) not yet freed.
  int (*heapBlocksLive)();
  // The host layer's system blocks not yet freed; null where they are the
  // system's own (the DLL's global memory).
  int (*systemBlocksLive)();
};

// The plug-in of this build; its entry is null when it could not be had.
const CampaignPlugin& Plugin();

// Answers every filter dialog opened while it lives: OK or Cancel.
class DialogAnswer {
 public:
  explicit DialogAnswer(bool confirm);
  ~DialogAnswer();

 private:
  struct State;
  std::unique_ptr<State> state;
};
