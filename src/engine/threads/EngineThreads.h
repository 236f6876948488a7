// The engine's one way to have threads. A render's workers come from the
// system through this seam, which each program names: in the plug-in DLL a
// thread pool of the system's (EngineThreadsWindows.cpp,
// spectravelle_engine_threads_pool), elsewhere threads of the C++ library
// (EngineThreads.cpp with ThreadStart.cpp, spectravelle_engine_threads_system;
// the tests count its starts and can refuse any). The engine itself stays
// portable.
#pragma once

// What a worker runs: `thread` is 1 .. the workers' count.
using EngineTask = void (*)(void* context, int thread);

// Each side's own record of its workers.
struct EngineWorkers;

// Up to `count` workers beside the calling thread; null when the system (or
// memory) gives none: the calling thread then works alone. Never fails in
// any other way.
EngineWorkers* EngineOpenWorkers(int count);
// The workers that were had, from 1 on.
int EngineWorkerCount(const EngineWorkers* workers);
// Starts task(context, t) once for every t of 1 .. the count, each on a
// worker, and returns without waiting. At most one task at a time.
void EngineStartTask(EngineWorkers* workers, EngineTask task, void* context);
// Returns once every call that the last EngineStartTask began has
// returned: from then on no worker runs anything of the engine's.
void EngineWaitTask(EngineWorkers* workers);
// Ends them; accepts null.
void EngineCloseWorkers(EngineWorkers* workers);

// Gives back to the system what the workers came from; the module that
// holds the engine calls it as it is unloaded, after its last render.
void EngineEndThreads();

// Offers the processor to another thread that wants it (on a shared
// machine, perhaps the very thread a waiting one waits for).
void EngineYield();
