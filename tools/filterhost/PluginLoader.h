// Loading a filter plug-in and finding its entry point.
#pragma once

#include <windows.h>

#include <string>

#include "host/PluginApi.h"

typedef void(PSAPI* PluginEntry)(int16 selector, void* record, intptr_t* data, int16* result);

struct LoadedPlugin {
  HMODULE module = nullptr;
  PluginEntry entry = nullptr;
};

// False with a message in error when the file is no filter plug-in.
bool LoadPlugin(const std::string& path, LoadedPlugin& plugin, std::string& error);
void UnloadPlugin(LoadedPlugin& plugin);
