// The threads of a render: the calling thread and workers that the system
// lends (EngineThreads.h). Each Run hands one task to every thread and
// returns once all of them have finished it, so that between two Runs only
// the calling thread works. Every worker computes in the render's
// floating-point state and gets its own back afterwards.
#pragma once

#include "engine/threads/EngineThreads.h"
#include "engine/threads/RenderThreads.h"

class WorkerPool {
 public:
  // A task gets the index of the thread that runs it: 0 for the calling
  // thread, 1 .. Threads() - 1 for the workers.
  using Task = void (*)(void* context, int thread);

  // Asks for threads - 1 workers (at most MaxRenderThreads - 1). Fewer, or
  // none, means fewer threads, never a failure.
  explicit WorkerPool(int threads);
  // Ends the workers; none runs a task after it.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // The threads asked for, the calling one included (1 to MaxRenderThreads).
  int Asked() const { return asked; }
  // The threads that take part in every Run, the calling one included: the
  // indices a task gets.
  int Threads() const { return threads; }

  // task(context, t) once on each thread, t = 0 on the calling one; returns
  // when all of them are done.
  void Run(Task task, void* context);

 private:
  static void RunOnWorker(void* pool, int thread);

  int asked = 1;
  int threads = 1;
  EngineWorkers* workers = nullptr;
  Task task = nullptr;
  void* context = nullptr;
};
