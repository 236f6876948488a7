// The hostile host campaign: thousands of cases (a few hundred by default)
// of everything a careless or hostile host may do, each against no-access
// pages, through the plug-in's DLL as a host loads it. Every case must end
// with a result word for every call, no access outside what was delivered,
// inData unchanged, the request cleared, and for well-formed cases the
// output of the double-precision reference. A fault names its case and the
// seed and ends the program at once; nothing is ever a silent pass.
//
//   hostile_host_campaign [--cases N] [--seed S] [--case I] [--plugin PATH]
//
// --case runs case I of the seed alone (in a fresh instance); with
// HOSTILE_TRACE set in the environment every selector's result is printed.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "AboveFourGigabytes.h"
#include "DialogCatcher.h"
#include "HostileHost.h"
#include "HostileReference.h"

namespace {

const HostileCase* running = nullptr;
volatile LONG casesBegun = 0;
const unsigned char* moduleStart = nullptr;
size_t moduleSize = 0;

[[noreturn]] void Report(const char* what, const EXCEPTION_RECORD* exception) {
  std::printf("FAULT: %s at %p (reading or writing %p) in %s\n", what, exception->ExceptionAddress,
              reinterpret_cast<void*>(exception->ExceptionInformation[1]),
              running != nullptr ? running->Describe().c_str() : "no case");
  std::fflush(stdout);
  TerminateProcess(GetCurrentProcess(), 3);
  for (;;) {
  }
}

bool InModule(const void* address) {
  const auto* at = static_cast<const unsigned char*>(address);
  return at >= moduleStart && at < moduleStart + moduleSize;
}

// First chance: a step into a guard page, or any access violation raised
// by the plug-in's own code. Others (the system's probes) go on as usual.
LONG CALLBACK OnException(EXCEPTION_POINTERS* pointers) {
  const EXCEPTION_RECORD* exception = pointers->ExceptionRecord;
  if (exception->ExceptionCode != EXCEPTION_ACCESS_VIOLATION) return EXCEPTION_CONTINUE_SEARCH;
  const void* address = reinterpret_cast<const void*>(exception->ExceptionInformation[1]);
  if (InAnyGuard(address)) Report("access to a guard page", exception);
  if (InModule(exception->ExceptionAddress)) Report("access violation in the plug-in", exception);
  return EXCEPTION_CONTINUE_SEARCH;
}

LONG WINAPI OnUnhandled(EXCEPTION_POINTERS* pointers) { Report("unhandled exception", pointers->ExceptionRecord); }

// A case that has not ended a minute after the last check began is stuck.
DWORD WINAPI Watchdog(void*) {
  for (LONG seen = -1;;) {
    Sleep(60000);
    const LONG begun = casesBegun;
    if (running != nullptr && begun == seen) {
      std::printf("FAULT: no end after 60 s in %s\n", running->Describe().c_str());
      std::fflush(stdout);
      TerminateProcess(GetCurrentProcess(), 4);
    }
    seen = begun;
  }
}

HostilePluginEntry LoadPlugin(const char* path) {
  HMODULE module = LoadLibraryA(path);
  if (module == nullptr) return nullptr;
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(module);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(reinterpret_cast<const char*>(module) +
                                                             dos->e_lfanew);
  moduleStart = reinterpret_cast<const unsigned char*>(module);
  moduleSize = nt->OptionalHeader.SizeOfImage;
  return reinterpret_cast<HostilePluginEntry>(reinterpret_cast<void*>(GetProcAddress(module, "PluginMain")));
}

struct Figures {
  int cases = 0, wellFormed = 0, hostile = 0, dialogs = 0, failures = 0;
  long compared = 0;
};

void RunCase(HostileHost& host, const HostileCase& c, Figures* figures) {
  running = &c;
  InterlockedIncrement(&casesBegun);
  host.problems.clear();
  {
    DialogCatcher dialogs(c.confirm ? IDOK : IDCANCEL);
    host.Run(c);
    figures->dialogs += int(dialogs.windows.size());
  }
  ++figures->cases;
  if (!c.WellFormed()) ++figures->hostile;
  if (c.WellFormed() && !host.anyFailed && host.lastContinueResult == noErr &&
      host.lastBrightness >= 1 && host.lastBrightness <= 100) {
    ++figures->wellFormed;
    CheckAgainstReference(host, host.lastBrightness, &host.problems, &figures->compared);
  }
  for (const std::string& problem : host.problems)
    std::printf("FAILED: %s: %s\n", c.Describe().c_str(), problem.c_str());
  if (!host.problems.empty()) ++figures->failures;
  running = nullptr;
}

int Campaign(int argc, char** argv) {
  int cases = 300;
  int only = -1;
  uint32_t seed = 20261222;
  const char* plugin = "Spectravelle.8bf";
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--cases") == 0) cases = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--seed") == 0) seed = uint32_t(std::strtoul(argv[i + 1], nullptr, 10));
    if (std::strcmp(argv[i], "--plugin") == 0) plugin = argv[i + 1];
    if (std::strcmp(argv[i], "--case") == 0) only = std::atoi(argv[i + 1]);
  }
  std::printf("hostile host: seed %u, %d cases, %s\n", seed, cases, plugin);
  std::fflush(stdout);
  const HostilePluginEntry entry = LoadPlugin(plugin);
  if (entry == nullptr) {
    std::printf("cannot load %s with PluginMain\n", plugin);
    return 2;
  }
  AddVectoredExceptionHandler(1, OnException);
  SetUnhandledExceptionFilter(OnUnhandled);
  CreateThread(nullptr, 0, Watchdog, nullptr, 0, nullptr);
  // One instance for the whole session, as a host keeps it between runs.
  intptr_t data = 0;
  HostileHost host(entry, &data);
  Figures figures;
  for (int i = only >= 0 ? only : 0; i < (only >= 0 ? only + 1 : cases); ++i)
    RunCase(host, DrawCase(seed, i), &figures);
  std::printf(
      "hostile host: seed %u: %d cases, %d of them with faults injected, %d dialogs; %d well-formed "
      "cases checked against the reference (%ld samples); %d failed\n",
      seed, figures.cases, figures.hostile, figures.dialogs, figures.wellFormed, figures.compared,
      figures.failures);
  std::printf("%d passed, %d failed\n", figures.cases - figures.failures, figures.failures);
  return figures.failures == 0 ? 0 : 1;
}

}  // namespace

// A 64-bit host hands over addresses that do not fit 32 bits.
int main(int argc, char** argv) { return RunAboveFourGigabytes(Campaign, argc, argv); }
