// Whether a plug-in's property list enables it for an image mode, decided as
// hosts decide: the enable expression when there is one, else the mode bits.
// Portable.
#pragma once

#include <string>

#include "PluginProperties.h"

struct ModeDecision {
  bool enabled = false;
  std::string reason;  // why not, in words for the user
};

ModeDecision DecideModeEnabled(const PluginProperties& properties, int imageMode);

// The enabled modes by name, comma-separated; "none" when there is none.
std::string EnabledModesText(const PluginProperties& properties);
