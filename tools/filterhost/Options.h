// The command line of filterhost.
#pragma once

#include <string>
#include <vector>

#include "api/PluginApi.h"

struct Options {
  std::string plugin, input, output;
  std::vector<std::string> inputs;  // a batch's images, with outDir set
  std::string outDir;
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
  bool overwriteInput = false;  // the output may be the input file itself
  bool help = false;
  bool version = false;
  bool info = false;  // --info: describe the plug-in, run nothing

  bool Batch() const { return !outDir.empty(); }
};

// False with a message in error for a command line that makes no sense.
bool ParseOptions(int argc, char** argv, Options& options, std::string& error);
extern const char* const usageText;
// Every option the parser takes, -- included.
std::vector<std::string> OptionNames();
// "filterhost 1.0.6".
extern const char* const versionText;
