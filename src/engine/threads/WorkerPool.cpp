/*
 * Runs one task on the calling thread and the borrowed workers at once: Run stores the task in the
 * pool, starts the workers on it, does share 0 itself and then waits for the rest.
 */
#include "engine/threads/WorkerPool.h"

#include "engine/threads/FloatState.h"

WorkerPool::WorkerPool(int threadCount) {
  asked = threadCount < 1 ? 1 : threadCount > MaxRenderThreads ? MaxRenderThreads : threadCount;
  if (asked > 1) workers = EngineOpenWorkers(asked - 1);
  threads = workers != nullptr ? 1 + EngineWorkerCount(workers) : 1;
}

WorkerPool::~WorkerPool() { EngineCloseWorkers(workers); }

void WorkerPool::RunOnWorker(void* context, int thread) {
  const WorkerPool* pool = static_cast<const WorkerPool*>(context);
  // A lent thread comes with whatever state it last had; it leaves with it.
  const FloatState saved = EnterRenderFloatState();
  pool->task(pool->context, thread);
  LeaveRenderFloatState(saved);
}

void WorkerPool::Run(Task work, void* workContext) {
  if (workers == nullptr) {
    work(workContext, 0);
    return;
  }
  // Both fields are set before the start, since the workers read them in RunOnWorker.
  task = work;
  context = workContext;
  EngineStartTask(workers, &RunOnWorker, this);
  work(workContext, 0);
  EngineWaitTask(workers);
}
