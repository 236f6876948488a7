// Recognising the host from the file name of its executable. Portable, so
// the comparison is tested natively too.
#pragma once

#include <atomic>

#include "api/InstanceData.h"

// The host this process is, found by DLLMain from the executable's name at
// every notification, also those of the render's worker threads as they
// start and end: the same value, written from several threads.
extern std::atomic<HostKind> hostKind;

// Exact, case-sensitive comparison with the executables of the known hosts.
HostKind DetectHost(const char* fileName);

// The part of a full path behind its last backslash; the whole text when it
// has none.
const char* FileNameOfPath(const char* path);
