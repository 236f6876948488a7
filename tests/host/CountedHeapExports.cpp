// The test build SpectravelleCounted.8bf: the plug-in's sources with the
// counting heap of tests/engine in place of the engine's, and its controls
// exported for the failure campaign. Never linked into the plug-in that ships.
#include "EngineMemoryCounters.h"

extern "C" __declspec(dllexport) void SpectravelleFailAllocation(int n) { FailEngineAllocation(n); }

extern "C" __declspec(dllexport) int SpectravelleAllocationsRequested() {
  return EngineAllocationsRequested();
}

extern "C" __declspec(dllexport) int SpectravelleHeapBlocksLive() { return EngineBlocksLive(); }
