// How the C++ library's side of the engine's threads (EngineThreads.cpp)
// starts one, met in one place so that a thread the system refuses is too;
// test builds link a counting replacement of ThreadStart.cpp in its place,
// which can also refuse a chosen start. Native builds only: the plug-in DLL
// has the system's thread pool instead.
#pragma once

#include <thread>

// Starts body(argument) on a new thread held in *thread; false, with
// *thread left empty, when the system cannot start one. Never throws.
bool EngineStartThread(std::thread* thread, void (*body)(void*), void* argument);
