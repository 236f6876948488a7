// The threads of one render: the calling thread and workers that start when
// the render begins and are joined before it returns. Each Run hands one
// task to every thread that is there and returns once all of them have
// finished it, so that between two Runs only the calling thread works.
// Starting a thread takes the system a while (under Wine most of a
// millisecond, one after the other), so the calling thread starts one
// worker, each worker two more, and a worker takes part in the Run under
// way when it comes up: the render never waits for a thread to start.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/threads/RenderThreads.h"

class WorkerPool {
 public:
  // A task gets the index of the thread that runs it: 0 for the calling
  // thread, 1 .. Threads() - 1 for the workers.
  using Task = void (*)(void* context, int thread);

  // Starts the first of threads - 1 workers (at most MaxRenderThreads - 1),
  // which start the others. A worker that cannot be started means fewer
  // threads, never a failure.
  explicit WorkerPool(int threads);
  // Joins every worker that started.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // The threads asked for, the calling one included: the indices a task may
  // get. Fewer may be there at any one Run.
  int Threads() const { return planned; }
  // The workers up and taking part in Runs so far.
  int WorkersUp();

  // task(context, t) on the calling thread (t = 0) and on every worker that
  // is up or comes up before the calling thread's part ends, each once;
  // returns when all of them are done.
  void Run(Task task, void* context);

  // Tells the workers to end now, without waiting for them: a render that
  // has no more rounds for them lets them end while it finishes alone, and
  // the destructor then finds them gone or nearly so (under Wine a thread's
  // end takes a fraction of a millisecond, one thread after the other).
  // Runs after it have the calling thread alone.
  void Dismiss();
  bool Dismissed() const { return quit.load(std::memory_order_relaxed); }

 private:
  struct Start {
    WorkerPool* pool;
    int index;
  };
  static void Work(void* start);
  bool StartWorker(int index);
  bool Join(unsigned* seen, bool* inRound);
  void Finish();
  void WaitForRound(unsigned seen);
  void WaitUntilDone();

  int planned = 1;
  std::thread threads[MaxRenderThreads];  // [t] runs worker t; [0] unused
  Start starts[MaxRenderThreads];
  Task task = nullptr;
  void* context = nullptr;
  // Bumped for every Run; a worker runs the task once per value it sees.
  std::atomic<unsigned> round{0};
  // Workers that have not finished the current round's task.
  std::atomic<int> running{0};
  std::atomic<bool> quit{false};
  std::mutex mutex;
  std::condition_variable roundBegun, roundDone;
  // Under the mutex: the workers that take part, those asleep on a condition,
  // and whether a worker that comes up may still join the round under way.
  int up = 0;
  int sleepers = 0;
  bool open = false;
};
