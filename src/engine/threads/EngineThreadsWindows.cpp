// The engine's threads in the plug-in DLL: workers lent by a thread pool of
// the system's that the plug-in keeps from the first render that wants
// workers until the DLL is unloaded. Its threads wait, idle, in the system's
// code between renders, so that a render starts none (under Wine a start
// costs most of a millisecond, one after the other); the pool keeps as many
// as the largest render has asked for, since the process's default pool
// makes a new thread only when all of its threads are busy, and a burst of
// submissions would wait for the few it has. Every task is waited for
// before the render returns: no code of the plug-in runs on any thread once
// its entry point has returned.
#ifndef _WIN32_WINNT
#define _WIN32_WINNT 0x0600
#endif
#include <windows.h>

#include "engine/memory/EngineMemory.h"
#include "engine/threads/EngineThreads.h"
#include "engine/threads/RenderThreads.h"

struct EngineWorkers {
  PTP_WORK work;
  int count;
  EngineTask task;
  void* context;
  // The workers' numbers, handed out as the pool runs the submissions.
  volatile LONG next;
};

namespace {

// The plug-in's pool and the threads it keeps, under the lock: a host may
// run filters on several threads at once.
SRWLOCK poolLock = SRWLOCK_INIT;
PTP_POOL pool = nullptr;
TP_CALLBACK_ENVIRON poolEnvironment;
int poolThreads = 0;

// A pool of at least `threads` threads, or null when the system has none.
const TP_CALLBACK_ENVIRON* PoolFor(int threads) {
  AcquireSRWLockExclusive(&poolLock);
  if (pool == nullptr) {
    pool = CreateThreadpool(nullptr);
    if (pool != nullptr) {
      InitializeThreadpoolEnvironment(&poolEnvironment);
      SetThreadpoolCallbackPool(&poolEnvironment, pool);
    }
  }
  if (pool != nullptr && threads > poolThreads) {
    // The pool makes its minimum at once; a refusal leaves it as it was.
    SetThreadpoolThreadMaximum(pool, DWORD(threads));
    if (SetThreadpoolThreadMinimum(pool, DWORD(threads))) {
      poolThreads = threads;
    } else {
      SetThreadpoolThreadMaximum(pool, DWORD(poolThreads > 0 ? poolThreads : 1));
    }
  }
  const TP_CALLBACK_ENVIRON* environment = pool != nullptr && poolThreads > 0 ? &poolEnvironment : nullptr;
  ReleaseSRWLockExclusive(&poolLock);
  return environment;
}

VOID CALLBACK RunSubmission(PTP_CALLBACK_INSTANCE, PVOID argument, PTP_WORK) {
  EngineWorkers* workers = static_cast<EngineWorkers*>(argument);
  const int thread = int(InterlockedIncrement(&workers->next));
  workers->task(workers->context, thread);
}

}  // namespace

EngineWorkers* EngineOpenWorkers(int count) {
  if (count < 1) return nullptr;
  if (count > MaxRenderThreads - 1) count = MaxRenderThreads - 1;
  const TP_CALLBACK_ENVIRON* environment = PoolFor(count);
  if (environment == nullptr) return nullptr;
  EngineWorkers* workers = static_cast<EngineWorkers*>(EngineAllocate(1, sizeof(EngineWorkers)));
  if (workers == nullptr) return nullptr;
  *workers = EngineWorkers{};
  workers->count = count;
  workers->work = CreateThreadpoolWork(&RunSubmission, workers,
                                       const_cast<TP_CALLBACK_ENVIRON*>(environment));
  if (workers->work != nullptr) return workers;
  EngineFree(workers);
  return nullptr;
}

int EngineWorkerCount(const EngineWorkers* workers) { return workers->count; }

void EngineStartTask(EngineWorkers* workers, EngineTask task, void* context) {
  workers->task = task;
  workers->context = context;
  workers->next = 0;
  // Each submission is one run of the callback, on a thread of its own
  // while the pool has that many idle.
  for (int t = 0; t < workers->count; ++t) SubmitThreadpoolWork(workers->work);
}

void EngineWaitTask(EngineWorkers* workers) {
  WaitForThreadpoolWorkCallbacks(workers->work, FALSE);
}

void EngineCloseWorkers(EngineWorkers* workers) {
  if (workers == nullptr) return;
  CloseThreadpoolWork(workers->work);
  EngineFree(workers);
}

void EngineYield() { SwitchToThread(); }

void EngineEndThreads() {
  // Unloaded: every render has returned and waited for its tasks, so the
  // pool has nothing of ours to run. Closing it does not wait; its threads
  // end by themselves.
  AcquireSRWLockExclusive(&poolLock);
  if (pool != nullptr) {
    CloseThreadpool(pool);
    DestroyThreadpoolEnvironment(&poolEnvironment);
  }
  pool = nullptr;
  poolThreads = 0;
  ReleaseSRWLockExclusive(&poolLock);
}
