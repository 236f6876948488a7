// The test builds' replacement of the engine's thread start: the same
// threads, counted, and any chosen start refused as a system out of threads
// would refuse it, for the C++ library's side of the engine's threads
// (EngineThreads.cpp). With it, the seam library
// spectravelle_engine_threads_counted, which test programs name where the
// plug-in names its thread pool.
#pragma once

// The start numbered refuseAt (1 = the next one) and every later one are
// refused; 0 turns the refusal off. Counting restarts at each call.
void RefuseEngineThreadsFrom(int refuseAt);
// Starts asked for since the last RefuseEngineThreadsFrom call.
int EngineThreadStartsRequested();
// Threads started and not yet finished, across the whole process.
int EngineThreadsRunning();
