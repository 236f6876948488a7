// Whether a plug-in's property list enables it for an image, decided as
// hosts decide: for the image mode the enable expression when there is one,
// else the mode bits; for the filter case its 'fici' entry. Portable.
#pragma once

#include <string>

#include "PluginProperties.h"

struct EnableDecision {
  bool enabled = false;
  std::string reason;  // why not, in words for the user
};

EnableDecision DecideModeEnabled(const PluginProperties& properties, int imageMode);

// filterCase 1 to 7, as FilterRecord.filterCase. This host presents images
// only as straight data, so a case that asks for a matte is refused too.
EnableDecision DecideFilterCase(const PluginProperties& properties, int filterCase);

// The enabled modes by name, comma-separated; "none" when there is none.
std::string EnabledModesText(const PluginProperties& properties);
