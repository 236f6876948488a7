// The main of every 64-bit Windows test program: it runs its tests again in a
// process whose low 4 GB are reserved, on a thread whose stack lies above
// them, so that whatever the tests hand the plug-in, and whatever the
// plug-in allocates, has an address that does not fit 32 bits.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>

#include "AddressSpace.h"

namespace {

const char kRerun[] = "SPECTRAVELLE_ABOVE_4GB";

struct Arguments {
  int argc;
  char** argv;
  int result;
};

DWORD WINAPI RunTests(void* context) {
  auto* arguments = static_cast<Arguments*>(context);
  testing::InitGoogleMock(&arguments->argc, arguments->argv);
  arguments->result = RUN_ALL_TESTS();
  return 0;
}

// The first thread's stack was made before anything could be reserved.
int RunOnAFreshStack(int argc, char** argv) {
  Arguments arguments{argc, argv, 1};
  HANDLE thread = CreateThread(nullptr, 64 << 20, RunTests, &arguments, STACK_SIZE_PARAM_IS_A_RESERVATION,
                               nullptr);
  if (thread == nullptr) return 1;
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  return arguments.result;
}

void InheritStandardHandle(DWORD which, HANDLE& into) {
  into = GetStdHandle(which);
  if (into != nullptr && into != INVALID_HANDLE_VALUE)
    SetHandleInformation(into, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
}

// The same command line again, its output where this one's goes; the job
// takes the copy down with this process, should a test runner end it.
int RerunAboveFourGigabytes() {
  SetEnvironmentVariableA(kRerun, "1");
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  InheritStandardHandle(STD_INPUT_HANDLE, startup.hStdInput);
  InheritStandardHandle(STD_OUTPUT_HANDLE, startup.hStdOutput);
  InheritStandardHandle(STD_ERROR_HANDLE, startup.hStdError);
  HANDLE job = CreateJobObjectA(nullptr, nullptr);
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  if (job != nullptr) SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
  PROCESS_INFORMATION process{};
  if (!StartProcessAboveFourGigabytes(GetCommandLineA(), startup, process, job)) {
    std::fprintf(stderr, "cannot run the tests again above 4 GB (error %lu)\n", GetLastError());
    return 1;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return int(code);
}

}  // namespace

int main(int argc, char** argv) {
  if (GetEnvironmentVariableA(kRerun, nullptr, 0) == 0) return RerunAboveFourGigabytes();
  ReserveLowFourGigabytes();
  return RunOnAFreshStack(argc, argv);
}
