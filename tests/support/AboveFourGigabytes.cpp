/*
 * Runs a 64-bit test program twice. The first process finds no marker in its environment, sets it,
 * starts its own command line again and passes on the exit code. The copy inherits the marker,
 * reserves what is still free below 4 GB and only then creates the thread that runs the body.
 */
#include "AboveFourGigabytes.h"

#include <windows.h>

#include <cstdio>

#include "AddressSpace.h"

namespace {

const char kRerun[] = "SPECTRAVELLE_ABOVE_4GB";

// Carries the call to the new thread and its result back; RunOnAFreshStack keeps it alive by
// waiting for the thread.
struct Run {
  int (*body)(int, char**);
  int argc;
  char** argv;
  int result;
};

DWORD WINAPI RunBody(void* context) {
  auto* run = static_cast<Run*>(context);
  run->result = run->body(run->argc, run->argv);
  return 0;
}

// The first thread's stack was made before anything could be reserved.
int RunOnAFreshStack(Run run) {
  // The 64 MB are only reserved, not committed up front.
  HANDLE thread = CreateThread(nullptr, 64 << 20, RunBody, &run, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (thread == nullptr) return 1;
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  return run.result;
}

void InheritStandardHandle(DWORD which, HANDLE& into) {
  into = GetStdHandle(which);
  // A missing handle is passed on as it is; only a real one can be made inheritable.
  if (into != nullptr && into != INVALID_HANDLE_VALUE)
    SetHandleInformation(into, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
}

// The same command line again, its output where this one's goes; the job
// takes the copy down with this process, should a test runner end it.
int Rerun() {
  SetEnvironmentVariableA(kRerun, "1");
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  InheritStandardHandle(STD_INPUT_HANDLE, startup.hStdInput);
  InheritStandardHandle(STD_OUTPUT_HANDLE, startup.hStdOutput);
  InheritStandardHandle(STD_ERROR_HANDLE, startup.hStdError);
  HANDLE job = CreateJobObjectA(nullptr, nullptr);
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  // The job handle is left open on purpose: it closes when this process ends, and that ends the
  // copy.
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  if (job != nullptr) SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
  PROCESS_INFORMATION process{};
  if (!StartProcessAboveFourGigabytes(GetCommandLineA(), startup, process, job)) {
    std::fprintf(stderr, "cannot run again above 4 GB (error %lu)\n", GetLastError());
    return 1;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  // Stays 1, a failure, if the exit code cannot be read.
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return int(code);
}

}  // namespace

int RunAboveFourGigabytes(int (*body)(int, char**), int argc, char** argv) {
  if (sizeof(void*) == 4) return body(argc, argv);
  // With no buffer the call returns the size needed, 2 for "1", and 0 when the variable is not
  // set.
  if (GetEnvironmentVariableA(kRerun, nullptr, 0) == 0) return Rerun();
  ReserveLowFourGigabytes();
  return RunOnAFreshStack(Run{body, argc, argv, 1});
}
