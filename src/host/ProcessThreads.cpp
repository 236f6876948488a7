#include "host/ProcessThreads.h"

#include <windows.h>

#include "engine/threads/RenderThreads.h"

namespace {

// Room for any count a person would type; a longer value is no count.
constexpr DWORD SettingLength = 64;

int UsableProcessors() {
  DWORD_PTR process = 0, system = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) == 0) return 1;
  return ProcessorsInMask(process);
}

}  // namespace

int ProcessorsInMask(unsigned long long mask) {
  int count = 0;
  for (; mask != 0; mask &= mask - 1) ++count;
  return count > 0 ? count : 1;
}

int RenderThreadsOfProcess() {
  // The process environment, not the C runtime's copy of it: a host may set
  // the variable after the runtime has started.
  char setting[SettingLength + 1] = {};
  const DWORD length = GetEnvironmentVariableA("SPECTRAVELLE_THREADS", setting, sizeof setting);
  // 0: unset; more than the buffer: too long to be a count we would take.
  const bool set = length > 0 && length < sizeof setting;
  return RenderThreadsFor(UsableProcessors(), set ? setting : nullptr);
}
