// OutOfMemory.8bf: Spectravelle.8bf beside it, with its continue selector
// run while the process's memory is taken, as when an image is too large
// for the process. It carries the plug-in's resources, so that a host takes
// it for the plug-in itself.
#include <windows.h>

#include <string>

#include "MemoryExhaustion.h"
#include "api/PluginApi.h"

namespace {

typedef void(PSAPI* PluginEntry)(int16 selector, void* record, intptr_t* data, int16* result);

PluginEntry RealPluginMain() {
  HMODULE self = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&RealPluginMain), &self);
  char path[MAX_PATH] = {};
  GetModuleFileNameA(self, path, MAX_PATH - 1);
  std::string folder = path;
  folder.erase(folder.find_last_of('\\') + 1);
  HMODULE real = LoadLibraryA((folder + "Spectravelle.8bf").c_str());
  return real == nullptr ? nullptr
                         : reinterpret_cast<PluginEntry>(reinterpret_cast<void*>(GetProcAddress(real, "PluginMain")));
}

}  // namespace

extern "C" __declspec(dllexport) void PSAPI PluginMain(int16 selector, void* record, intptr_t* data,
                                                       int16* result) {
  static const PluginEntry real = RealPluginMain();
  if (real == nullptr) {
    if (result != nullptr) *result = filterBadParameters;
    return;
  }
  if (selector != filterSelectorContinue) return real(selector, record, data, result);
  auto* taken = new MemoryExhaustion;
  real(selector, record, data, result);
  delete taken;
}
