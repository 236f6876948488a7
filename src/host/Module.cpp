// The module's entry point and the two values it keeps for the process.
#include "host/Module.h"

#include "engine/threads/EngineThreads.h"
#include "host/HostKind.h"

HINSTANCE moduleInstance = nullptr;

extern "C" BOOL WINAPI DLLMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) {
    moduleInstance = instance;
    // Threads that start and end in the process (the thread pool's workers
    // among them) need nothing of the plug-in.
    DisableThreadLibraryCalls(instance);
  }
  // Unloaded by FreeLibrary (not at the process's end, when the system ends
  // every thread itself): the workers' pool goes.
  if (reason == DLL_PROCESS_DETACH && reserved == nullptr) EngineEndThreads();
  // 256 characters are read; the byte behind them terminates the path on
  // systems that leave a path of that length unterminated.
  char path[257] = {};
  GetModuleFileNameA(nullptr, path, 256);
  hostKind.store(DetectHost(FileNameOfPath(path)), std::memory_order_relaxed);
  return TRUE;
}

// The runtime's own entry point runs its initialisation and then calls this
// for every notification, so DLLMain sees them all.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  return DLLMain(instance, reason, reserved);
}
