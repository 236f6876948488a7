// The engine's threads in the plug-in DLL: workers lent by the process's
// thread pool, which keeps its threads between renders (a render starts
// none; under Wine a start costs most of a millisecond, one after the
// other). Every task is waited for before the render returns, so that no
// code of the plug-in runs on any thread once its entry point has returned
// and a host may unload it at once.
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

VOID CALLBACK RunSubmission(PTP_CALLBACK_INSTANCE, PVOID argument, PTP_WORK) {
  EngineWorkers* workers = static_cast<EngineWorkers*>(argument);
  const int thread = int(InterlockedIncrement(&workers->next));
  workers->task(workers->context, thread);
}

}  // namespace

EngineWorkers* EngineOpenWorkers(int count) {
  if (count < 1) return nullptr;
  if (count > MaxRenderThreads - 1) count = MaxRenderThreads - 1;
  EngineWorkers* workers = static_cast<EngineWorkers*>(EngineAllocate(1, sizeof(EngineWorkers)));
  if (workers == nullptr) return nullptr;
  *workers = EngineWorkers{};
  workers->count = count;
  // The process's default pool: its threads stay for whatever runs next,
  // and the system makes as many as there are submissions waiting.
  workers->work = CreateThreadpoolWork(&RunSubmission, workers, nullptr);
  if (workers->work != nullptr) return workers;
  EngineFree(workers);
  return nullptr;
}

int EngineWorkerCount(const EngineWorkers* workers) { return workers->count; }

void EngineStartTask(EngineWorkers* workers, EngineTask task, void* context) {
  workers->task = task;
  workers->context = context;
  workers->next = 0;
  // Each submission is one run of the callback.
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
