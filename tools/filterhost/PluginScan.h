// What a host learns from a plug-in file before it loads it: the property
// list, read with the module mapped as data so that none of its code runs.
#pragma once

#include <cstdio>
#include <string>

#include "FilterHost.h"
#include "PluginProperties.h"

// False with a message in error when the file has no readable property list,
// is not a filter ('kind' other than '8BFM'), or names no entry point for
// this host's architecture ('wx86' for 32-bit Windows, '8664' for x64).
bool ScanPlugin(const std::string& path, PluginProperties& properties, std::string& error);

// False with a message in error when the plug-in is not enabled for the
// image's mode or cannot take its filter case.
bool CheckImageEnabled(const PluginProperties& properties, const HostSettings& settings, const Image& image,
                       std::string& error);

// The menu name, category, versions, entry points, enabled modes and
// scripting key, for filterhost --info.
void PrintPluginInfo(const std::string& path, const PluginProperties& properties, std::FILE* out);
