#include "AddressSpace.h"

bool StartProcessAboveFourGigabytes(std::string commandLine, STARTUPINFOA& startup,
                                    PROCESS_INFORMATION& process, HANDLE job) {
  if (!CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr, nullptr,
                      &startup, &process))
    return false;
  if (job != nullptr) AssignProcessToJobObject(job, process.hProcess);
  // Wine keeps parts of the low 4 GB for itself until the process has
  // started; what it then frees, the process reserves itself
  // (ReserveLowFourGigabytes).
  if (sizeof(void*) == 8) ReserveFreeRegions(process.hProcess, 0x10000, kFourGigabytes);
  ResumeThread(process.hThread);
  return true;
}
