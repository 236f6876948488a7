#include "PluginLoader.h"

namespace {

// Real hosts read the entry point's name from the 'wx86' property of the
// plug-in's PIPL resource; until this host does, it trusts the export name
// that every plug-in of ours carries. The PIPL lookup belongs here.
PluginEntry FindEntryPoint(HMODULE module) {
  return reinterpret_cast<PluginEntry>(reinterpret_cast<void*>(GetProcAddress(module, "PluginMain")));
}

}  // namespace

bool LoadPlugin(const std::string& path, LoadedPlugin& plugin, std::string& error) {
  if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
    error = "cannot find the plug-in " + path;
    return false;
  }
  UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  plugin.module = LoadLibraryA(path.c_str());
  SetErrorMode(oldMode);
  if (plugin.module == nullptr) {
    error = path + " is not a 32-bit Windows DLL that can be loaded (error " +
            std::to_string(GetLastError()) + ")";
    return false;
  }
  plugin.entry = FindEntryPoint(plugin.module);
  if (plugin.entry == nullptr) {
    UnloadPlugin(plugin);
    error = path + " is not a filter plug-in: it has no entry point PluginMain";
    return false;
  }
  return true;
}

void UnloadPlugin(LoadedPlugin& plugin) {
  if (plugin.module != nullptr) FreeLibrary(plugin.module);
  plugin = LoadedPlugin{};
}
