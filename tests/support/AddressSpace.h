// Where a 64-bit test host and the plug-in it loads live: above 4 GB
// (LowAddressSpace.h). A process started here has its low 4 GB reserved
// before its loader runs, so that its heaps and the DLLs it loads lie above
// them; its first thread's stack was made before and lies below. In a
// 32-bit process there is nothing above 4 GB, and nothing is reserved.
#pragma once

#include <windows.h>

#include <string>

#include "LowAddressSpace.h"

// CreateProcessA of commandLine, with the given handles inherited, started
// only once its low 4 GB are reserved (and, given a job, once it is in the
// job).
bool StartProcessAboveFourGigabytes(std::string commandLine, STARTUPINFOA& startup,
                                    PROCESS_INFORMATION& process, HANDLE job = nullptr);
