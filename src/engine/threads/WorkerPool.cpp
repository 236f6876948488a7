#include "engine/threads/WorkerPool.h"

#include "engine/threads/EngineThreads.h"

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
#elif defined(__aarch64__)
  __builtin_arm_yield();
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
  Dismiss();
  // Worker t started workers 2t and 2t + 1 before it took part in anything,
  // so once t is joined, theirs are settled: a thread, or none. A parent
  // comes before its children in this order.
  for (int t = 1; t < planned; ++t)
    if (threads[t].joinable()) threads[t].join();
}

void WorkerPool::Dismiss() {
  std::lock_guard<std::mutex> lock(mutex);
  if (quit.load(std::memory_order_relaxed)) return;
  quit.store(true, std::memory_order_relaxed);
  round.fetch_add(1, std::memory_order_release);
  roundBegun.notify_all();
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
  if (Dismissed()) {
    work(workContext, 0);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex);
    task = work;
    context = workContext;
    open = true;
    running.store(up, std::memory_order_relaxed);
    if (up > 0) {
      round.fetch_add(1, std::memory_order_release);
      if (sleepers > 0) roundBegun.notify_all();
    }
  }
  work(workContext, 0);
  // A worker that comes up from now on waits for the next round, so that
  // none begins this one's task after it has returned.
  {
    std::lock_guard<std::mutex> lock(mutex);
    open = false;
  }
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

// A worker takes part in the round under way, if one is open (a pass takes
// one round, and a worker up late still helps with it), and in every round
// after; false once the pool ends.
bool WorkerPool::Join(unsigned* seen, bool* inRound) {
  std::lock_guard<std::mutex> lock(mutex);
  if (quit.load(std::memory_order_relaxed)) return false;
  ++up;
  *seen = round.load(std::memory_order_relaxed);
  *inRound = open;
  if (open) running.fetch_add(1, std::memory_order_relaxed);
  return true;
}

void WorkerPool::Finish() {
  if (running.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    std::lock_guard<std::mutex> lock(mutex);
    if (sleepers > 0) roundDone.notify_all();
  }
}

void WorkerPool::Work(void* argument) {
  const Start* start = static_cast<const Start*>(argument);
  WorkerPool* pool = start->pool;
  const int index = start->index;
  // Its two children first: they come up while this one works. Worker t
  // starts 2t and 2t + 1, so that every worker is a few starts from the
  // first: a start hands over to a thread that must wake up on another
  // processor, which takes long on a virtual machine, and the system makes
  // the starts one at a time anyway (under Wine its server does). A pool
  // that has already ended (a short render) needs no more of them.
  for (int child = 2 * index; child <= 2 * index + 1; ++child)
    if (child < pool->planned && !pool->quit.load(std::memory_order_relaxed))
      pool->StartWorker(child);
  unsigned seen = 0;
  bool inRound = false;
  if (!pool->Join(&seen, &inRound)) return;
  if (inRound) {
    pool->task(pool->context, index);
    pool->Finish();
  }
  for (;;) {
    pool->WaitForRound(seen);
    seen = pool->round.load(std::memory_order_acquire);
    if (pool->quit.load(std::memory_order_relaxed)) return;
    pool->task(pool->context, index);
    pool->Finish();
  }
}
