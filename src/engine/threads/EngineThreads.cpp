// The engine's threads from the C++ library: workers started when a pool is
// opened and joined when it is closed, each waiting on a condition between
// tasks. Native builds and their tests only; the plug-in DLL takes its
// workers from the system's pool (EngineThreadsWindows.cpp).
#include "engine/threads/EngineThreads.h"

#include <condition_variable>
#include <mutex>
#include <new>

#include "engine/memory/EngineMemory.h"
#include "engine/threads/RenderThreads.h"
#include "engine/threads/ThreadStart.h"

struct EngineWorkers {
  struct Start {
    EngineWorkers* workers;
    int index;
  };
  std::thread threads[MaxRenderThreads];
  Start starts[MaxRenderThreads];
  int count = 0;
  std::mutex mutex;
  std::condition_variable begun, done;
  // Under the mutex: bumped for every task, which a worker runs once per
  // value it sees.
  unsigned round = 0;
  int running = 0;
  bool quit = false;
  EngineTask task = nullptr;
  void* context = nullptr;
};

namespace {

void Work(void* argument) {
  const EngineWorkers::Start* start = static_cast<const EngineWorkers::Start*>(argument);
  EngineWorkers* workers = start->workers;
  unsigned seen = 0;
  std::unique_lock<std::mutex> lock(workers->mutex);
  for (;;) {
    workers->begun.wait(lock, [&] { return workers->quit || workers->round != seen; });
    if (workers->quit) return;
    seen = workers->round;
    const EngineTask task = workers->task;
    void* context = workers->context;
    lock.unlock();
    task(context, start->index);
    lock.lock();
    if (--workers->running == 0) workers->done.notify_all();
  }
}

void Close(EngineWorkers* workers) {
  {
    std::lock_guard<std::mutex> lock(workers->mutex);
    workers->quit = true;
  }
  workers->begun.notify_all();
  for (int t = 0; t < workers->count; ++t) workers->threads[t].join();
  workers->~EngineWorkers();
  EngineFree(workers);
}

}  // namespace

EngineWorkers* EngineOpenWorkers(int count) {
  if (count < 1) return nullptr;
  if (count > MaxRenderThreads - 1) count = MaxRenderThreads - 1;
  void* block = EngineAllocate(1, sizeof(EngineWorkers));
  if (block == nullptr) return nullptr;
  EngineWorkers* workers = new (block) EngineWorkers();
  // A refused start means fewer workers; they are numbered from 1 on.
  while (workers->count < count) {
    EngineWorkers::Start& start = workers->starts[workers->count];
    start = EngineWorkers::Start{workers, workers->count + 1};
    if (!EngineStartThread(&workers->threads[workers->count], &Work, &start)) break;
    ++workers->count;
  }
  if (workers->count > 0) return workers;
  Close(workers);
  return nullptr;
}

int EngineWorkerCount(const EngineWorkers* workers) { return workers->count; }

void EngineStartTask(EngineWorkers* workers, EngineTask task, void* context) {
  {
    std::lock_guard<std::mutex> lock(workers->mutex);
    workers->task = task;
    workers->context = context;
    workers->running = workers->count;
    ++workers->round;
  }
  workers->begun.notify_all();
}

void EngineWaitTask(EngineWorkers* workers) {
  std::unique_lock<std::mutex> lock(workers->mutex);
  workers->done.wait(lock, [&] { return workers->running == 0; });
}

void EngineCloseWorkers(EngineWorkers* workers) {
  if (workers != nullptr) Close(workers);
}

void EngineYield() { std::this_thread::yield(); }

// Each pool's threads end with it.
void EngineEndThreads() {}
