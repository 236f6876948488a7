// Defines the engine's thread start for the programs that name this seam.
#include "EngineThreadCounters.h"

#include <atomic>

#include "engine/threads/ThreadStart.h"

namespace {
std::atomic<int> refusingFrom{0};
std::atomic<int> startsRequested{0};
std::atomic<int> threadsRunning{0};

struct Counted {
  void (*body)(void*);
  void* argument;
};

void RunCounted(Counted counted) {
  // The body has to return before the count falls, so a thread still inside it is counted as
  // running.
  counted.body(counted.argument);
  --threadsRunning;
}
}  // namespace

bool EngineStartThread(std::thread* thread, void (*body)(void*), void* argument) {
  const int start = ++startsRequested;
  // A refused start still counts as requested but never as running.
  if (refusingFrom != 0 && start >= refusingFrom) return false;
  // Counted before the thread exists, since a short body could otherwise finish and lower the
  // count first.
  ++threadsRunning;
  try {
    *thread = std::thread(&RunCounted, Counted{body, argument});
    return true;
  } catch (...) {
    --threadsRunning;
    return false;
  }
}

void RefuseEngineThreadsFrom(int refuseAt) {
  refusingFrom = refuseAt;
  startsRequested = 0;
}

int EngineThreadStartsRequested() { return startsRequested; }

int EngineThreadsRunning() { return threadsRunning; }
