/*
 * Loads a plug-in DLL and resolves one named export from it; after a failure of either step module
 * is null and error says why.
 */
#include "PluginLoader.h"

#include "PluginProperties.h"
#include "WideNames.h"

bool LoadPlugin(const std::string& path, const std::string& entryPoint, LoadedPlugin& plugin,
                std::string& error) {
  // Keeps a failed load from stopping at a system message box.
  UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  plugin.module = LoadLibraryW(Wide(path).c_str());
  // Read at once, since a later API call may overwrite the last error.
  DWORD code = GetLastError();
  SetErrorMode(oldMode);
  if (plugin.module == nullptr) {
    error = path + " is not a " + ArchitectureName(kOwnArchitecture) + " DLL that can be loaded: " + ErrorWords(code);
    return false;
  }
  plugin.entry = reinterpret_cast<PluginEntry>(
      reinterpret_cast<void*>(GetProcAddress(plugin.module, entryPoint.c_str())));
  if (plugin.entry == nullptr) {
    UnloadPlugin(plugin);
    error = path + " does not export " + entryPoint + ", the entry point its property list names";
    return false;
  }
  return true;
}

void UnloadPlugin(LoadedPlugin& plugin) {
  if (plugin.module != nullptr) FreeLibrary(plugin.module);
  // Clears the stale entry pointer too, so a second call does nothing.
  plugin = LoadedPlugin{};
}
