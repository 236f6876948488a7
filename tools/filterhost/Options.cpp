#include "Options.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

const char* const usageText =
    "usage: filterhost [options] PLUGIN.8bf INPUT.png OUTPUT.png\n"
    "       filterhost --info PLUGIN.8bf\n"
    "       filterhost --about PLUGIN.8bf\n"
    "Runs a filter plug-in on a PNG image (gray or RGB, 8 or 16 bits, with or\n"
    "without alpha) the way an image editor would, and writes the result.\n"
    "  --rect TOP,LEFT,BOTTOM,RIGHT  filter only this rectangle (bottom, right exclusive)\n"
    "  --mask MASK.png               selection mask of the image's size (first channel)\n"
    "  --brightness N                play a scripting descriptor with Amnt = N\n"
    "  --repeat N                    run the filter N times, keeping its parameters\n"
    "  --dialog                      ask for the dialog (parameters selector first)\n"
    "  --about                       show the plug-in's about box\n"
    "  --no-handle-suite             offer the plug-in no handle suite\n"
    "  --no-window                   offer the plug-in no owner window\n"
    "  --quiet                       no progress bar\n"
    "  --verbose                     name every selector call and its result\n"
    "  --info                        print what the plug-in's property list declares\n"
    "Ctrl+C stops a run; the output is then not written.\n";

namespace {

bool ParseInteger(const char* text, long low, long high, long& value) {
  errno = 0;
  char* end = nullptr;
  value = std::strtol(text, &end, 10);
  return errno == 0 && end != text && *end == '\0' && value >= low && value <= high;
}

bool ParseRect(const char* text, Rect& rect) {
  long v[4];
  std::string copy(text);
  size_t start = 0;
  for (int i = 0; i < 4; ++i) {
    size_t comma = copy.find(',', start);
    if ((i < 3) != (comma != std::string::npos)) return false;
    std::string part = copy.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!ParseInteger(part.c_str(), 0, 32767, v[i])) return false;
    start = comma + 1;
  }
  rect = Rect{int16(v[0]), int16(v[1]), int16(v[2]), int16(v[3])};
  return rect.top <= rect.bottom && rect.left <= rect.right;
}

// Options that take a value; false when the value is missing or bad.
bool ParseValued(const std::string& name, const char* value, Options& o, std::string& error) {
  long number = 0;
  if (name == "--rect") {
    o.useRect = ParseRect(value, o.rect);
    if (!o.useRect) error = "--rect wants TOP,LEFT,BOTTOM,RIGHT with top <= bottom and left <= right";
    return o.useRect;
  }
  if (name == "--mask") {
    o.maskPath = value;
    return true;
  }
  if (name == "--brightness") {
    o.playBrightness = ParseInteger(value, INT32_MIN, INT32_MAX, number);
    o.brightness = int32(number);
    if (!o.playBrightness) error = "--brightness wants a 32-bit integer";
    return o.playBrightness;
  }
  if (ParseInteger(value, 1, 1000000, number)) {
    o.repeat = int(number);
    return true;
  }
  error = "--repeat wants a count from 1 to 1000000";
  return false;
}

bool ParseFlag(const std::string& name, Options& o) {
  if (name == "--dialog") o.dialog = true;
  else if (name == "--about") o.about = true;
  else if (name == "--no-handle-suite") o.handleSuite = false;
  else if (name == "--no-window") o.window = false;
  else if (name == "--quiet") o.quiet = true;
  else if (name == "--verbose") o.verbose = true;
  else if (name == "--help" || name == "-h") o.help = true;
  else if (name == "--info") o.info = true;
  else return false;
  return true;
}

}  // namespace

bool ParseOptions(int argc, char** argv, Options& o, std::string& error) {
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--rect" || arg == "--mask" || arg == "--brightness" || arg == "--repeat") {
      if (i + 1 == argc) {
        error = arg + " wants a value";
        return false;
      }
      if (!ParseValued(arg, argv[++i], o, error)) return false;
    } else if (arg.size() > 1 && arg[0] == '-') {
      if (!ParseFlag(arg, o)) {
        error = "unknown option " + arg;
        return false;
      }
    } else {
      files.push_back(arg);
    }
  }
  if (o.help) return true;
  if (o.info || o.about) {
    if (files.size() != 1) {
      error = std::string(o.info ? "--info" : "--about") + " wants one file: PLUGIN.8bf";
      return false;
    }
    o.plugin = files[0];
    return true;
  }
  if (files.size() != 3) {
    error = "wants three files: PLUGIN.8bf INPUT.png OUTPUT.png";
    return false;
  }
  o.plugin = files[0];
  o.input = files[1];
  o.output = files[2];
  return true;
}
