// The engine's one way to start a thread. A render's workers are started
// through it, so that a thread the system refuses is met in one place. A
// seam that each program names: EngineThreads.cpp
// (spectravelle_engine_threads_system) in the plug-in, a counting one that
// can also refuse a chosen start in the tests.
#pragma once

#include <thread>

// Starts body(argument) on a new thread held in *thread; false, with
// *thread left empty, when the system cannot start one. Never throws.
bool EngineStartThread(std::thread* thread, void (*body)(void*), void* argument);
