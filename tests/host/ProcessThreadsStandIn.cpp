// The processors of native builds: the machine's, or SPECTRAVELLE_THREADS.
#include <cstdlib>
#include <thread>

#include "engine/threads/RenderThreads.h"
#include "host/ProcessThreads.h"

int RenderThreadsOfProcess() {
  return RenderThreadsFor(int(std::thread::hardware_concurrency()), std::getenv("SPECTRAVELLE_THREADS"));
}
