// How the C++ library's side of the engine's threads (EngineThreads.cpp)
// starts one, met in one place so that a thread the system refuses is too:
// ThreadStart.cpp in spectravelle_engine_threads_system, a counting start
// that can also refuse a chosen one in the tests' seam library. Not in the
// plug-in DLL, whose workers come from a thread pool of the system's.
#pragma once

#include <thread>

// Starts body(argument) on a new thread held in *thread; false, with
// *thread left empty, when the system cannot start one. Never throws.
bool EngineStartThread(std::thread* thread, void (*body)(void*), void* argument);
