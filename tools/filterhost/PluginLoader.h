// Loading a filter plug-in and finding its entry point.
#pragma once

#include <windows.h>

#include <string>

#include "api/PluginApi.h"

typedef void(PSAPI* PluginEntry)(int16 selector, void* record, intptr_t* data, int16* result);

struct LoadedPlugin {
  HMODULE module = nullptr;
  PluginEntry entry = nullptr;
};

// Loads the plug-in and finds the entry point that its property list names
// (see ScanPlugin); false with a message in error when either fails.
bool LoadPlugin(const std::string& path, const std::string& entryPoint, LoadedPlugin& plugin,
                std::string& error);
void UnloadPlugin(LoadedPlugin& plugin);
