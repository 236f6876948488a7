#include "engine/WorkerPool.h"

#include "engine/EngineThreads.h"

namespace {

// A round follows the last one after a poll, which takes the calling thread
// microseconds; waking a sleeping thread takes the system (under Wine, its
// server) longer than that. So a thread that waits spins for a while first,
// then gives its processor to any other thread that wants one (on a shared
// machine that may be the very thread it waits for), and sleeps only when
// the wait is long: a dialog handling a message, a plan being built.
constexpr int Spins = 2000;
constexpr int Yields = 2000;

inline void Pause() {
#if defined(__i386__) || defined(__x86_64__)
  __builtin_ia32_pause();
#endif
}

template <class Ready>
bool SpinUntil(Ready ready) {
  for (int spin = 0; spin < Spins; ++spin) {
    if (ready()) return true;
    Pause();
  }
  for (int yield = 0; yield < Yields; ++yield) {
    if (ready()) return true;
    std::this_thread::yield();
  }
  return ready();
}

}  // namespace

WorkerPool::WorkerPool(int threadCount) {
  planned = threadCount < 1 ? 1 : threadCount > MaxRenderThreads ? MaxRenderThreads : threadCount;
  if (planned > 1) StartWorker(1);
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard<std::mutex> lock(mutex);
    quit.store(true, std::memory_order_relaxed);
    round.fetch_add(1, std::memory_order_release);
    roundBegun.notify_all();
  }
  // Worker t started worker t + 1 before it took part in anything, so once
  // t is joined, threads[t + 1] is settled: a thread, or none.
  for (int t = 1; t < planned && threads[t].joinable(); ++t) threads[t].join();
}

bool WorkerPool::StartWorker(int index) {
  starts[index] = Start{this, index};
  return EngineStartThread(&threads[index], &WorkerPool::Work, &starts[index]);
}

int WorkerPool::WorkersUp() {
  std::lock_guard<std::mutex> lock(mutex);
  return up;
}

void WorkerPool::Run(Task work, void* workContext) {
  {
    std::lock_guard<std::mutex> lock(mutex);
    task = work;
    context = workContext;
    running.store(up, std::memory_order_relaxed);
    if (up > 0) {
      round.fetch_add(1, std::memory_order_release);
      if (sleepers > 0) roundBegun.notify_all();
    }
  }
  work(workContext, 0);
  WaitUntilDone();
}

void WorkerPool::WaitUntilDone() {
  if (SpinUntil([this] { return running.load(std::memory_order_acquire) == 0; })) return;
  std::unique_lock<std::mutex> lock(mutex);
  ++sleepers;
  roundDone.wait(lock, [this] { return running.load(std::memory_order_acquire) == 0; });
  --sleepers;
}

void WorkerPool::WaitForRound(unsigned seen) {
  if (SpinUntil([&] { return round.load(std::memory_order_acquire) != seen; })) return;
  std::unique_lock<std::mutex> lock(mutex);
  ++sleepers;
  roundBegun.wait(lock, [&] { return round.load(std::memory_order_acquire) != seen; });
  --sleepers;
}

// A worker takes part from the round after this on; false once the pool ends.
bool WorkerPool::Join(unsigned* seen) {
  std::lock_guard<std::mutex> lock(mutex);
  if (quit.load(std::memory_order_relaxed)) return false;
  ++up;
  *seen = round.load(std::memory_order_relaxed);
  return true;
}

void WorkerPool::Work(void* argument) {
  const Start* start = static_cast<const Start*>(argument);
  WorkerPool* pool = start->pool;
  const int index = start->index;
  // The next worker first: it comes up while this one works. A pool that
  // has already ended (a short render) needs no more of them.
  if (index + 1 < pool->planned && !pool->quit.load(std::memory_order_relaxed))
    pool->StartWorker(index + 1);
  unsigned seen = 0;
  if (!pool->Join(&seen)) return;
  for (;;) {
    pool->WaitForRound(seen);
    seen = pool->round.load(std::memory_order_acquire);
    if (pool->quit.load(std::memory_order_relaxed)) return;
    pool->task(pool->context, index);
    if (pool->running.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      std::lock_guard<std::mutex> lock(pool->mutex);
      if (pool->sleepers > 0) pool->roundDone.notify_all();
    }
  }
}
