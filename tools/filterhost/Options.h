// The command line of filterhost.
#pragma once

#include <string>

#include "api/PluginApi.h"

struct Options {
  std::string plugin, input, output;
  std::string maskPath;
  bool useRect = false;
  Rect rect{0, 0, 0, 0};
  bool playBrightness = false;
  int32 brightness = 0;
  int repeat = 1;
  bool dialog = false;
  bool about = false;  // show the about box only; the one file is the plug-in
  bool handleSuite = true;
  bool window = true;
  bool quiet = false;
  bool verbose = false;
  bool help = false;
  bool info = false;  // --info: describe the plug-in, run nothing
};

// False with a message in error for a command line that makes no sense.
bool ParseOptions(int argc, char** argv, Options& options, std::string& error);
extern const char* const usageText;
