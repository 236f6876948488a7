/*
 * Turns the command line into Options in two passes. ReadArguments applies the options through two
 * tables, kValued for those that take a value and kFlags for the rest, and collects everything
 * else as files. AssignFiles then gives the files their roles, which it can do only once the mode
 * options are known; this is also why options may stand before, between or after the files. The
 * first error ends the parse with its reason in error.
 */
#include "Options.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

// Written by hand, not built from the tables: an option added to kValued or kFlags needs its lines
// here too.
const char* const usageText =
    "usage: filterhost [options] PLUGIN.8bf INPUT OUTPUT.png\n"
    "       filterhost [options] PLUGIN.8bf --out-dir DIR INPUT...\n"
    "       filterhost --info PLUGIN.8bf\n"
    "       filterhost --about PLUGIN.8bf\n"
    "       filterhost --help | --version\n"
    "Runs a filter plug-in on images the way an image editor would, and writes\n"
    "the results as PNG of the input's depth (8 or 16 bits). Reads PNG (gray or\n"
    "RGB, 8 or 16 bits, with or without alpha), JPEG, BMP, TGA and PSD.\n"
    "  --out-dir DIR                 filter every INPUT with one load of the plug-in,\n"
    "                                keeping its parameters; writes DIR/NAME.spectrum.png\n"
    "  --rect TOP,LEFT,BOTTOM,RIGHT  filter only this rectangle (bottom, right exclusive)\n"
    "  --mask MASK                   selection mask of the image's size (first channel)\n"
    "  --brightness N                the filter's brightness, 1 to 100 (played as the\n"
    "                                host's scripting descriptor, Amnt = N)\n"
    "  --test-scripted-amount N      for testing: play Amnt = N unchecked, any 32-bit\n"
    "                                integer, as a damaged recording would\n"
    "  --repeat N                    run the filter N times, keeping its parameters\n"
    "  --dialog                      ask for the dialog (parameters selector first)\n"
    "  --about                       show the plug-in's about box\n"
    "  --info                        print what the plug-in's property list declares\n"
    "  --no-handle-suite             offer the plug-in no handle suite\n"
    "  --no-window                   offer the plug-in no owner window\n"
    "  --overwrite-input             allow OUTPUT to be the input file itself\n"
    "  --quiet                       no progress bar\n"
    "  --verbose                     name every selector call and its result\n"
    "  --help, -h                    print this text\n"
    "  --version                     print filterhost's version\n"
    "  --                            the arguments that follow are files\n"
    "The progress bar shows only when standard error is a terminal. Ctrl+C stops\n"
    "a run; the output is then not written. Exit codes: 0 done, 1 bad input or\n"
    "output, 2 the plug-in failed or is not a plug-in, 3 stopped by Ctrl+C.\n";

// The macro must expand to a string literal, since the three pieces are joined at compile time.
const char* const versionText = "filterhost " FILTERHOST_VERSION "\n";

namespace {

// The whole text must be a number: "" fails because end does not move, "7x" because end stops
// early. errno is cleared first, since strtol sets it on overflow but does not reset it. A leading
// space or plus sign passes, and value is written even when the answer is false.
bool ParseInteger(const char* text, long low, long high, long& value) {
  errno = 0;
  char* end = nullptr;
  value = std::strtol(text, &end, 10);
  return errno == 0 && end != text && *end == '\0' && value >= low && value <= high;
}

// Four whole numbers from 0 to 32767 with commas between them; false with
// the reason.
bool ParseRect(const std::string& text, Rect& rect, std::string& error) {
  long v[4];
  size_t start = 0;
  for (int i = 0; i < 4; ++i) {
    size_t comma = text.find(',', start);
    // The first three numbers must have a comma after them and the fourth must not, so one test
    // catches "1,2,3" at i = 2 and "1,2,3,4,5" at i = 3.
    if ((i < 3) != (comma != std::string::npos)) {
      error = "--rect wants four numbers TOP,LEFT,BOTTOM,RIGHT with commas between them, not \"" + text + "\"";
      return false;
    }
    std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!ParseInteger(part.c_str(), 0, 32767, v[i])) {
      error = "--rect wants whole numbers from 0 to 32767; \"" + part + "\" in \"" + text + "\" is not one";
      return false;
    }
    // After the fourth number comma is npos and this wraps to 0, but the loop ends before start is
    // used again.
    start = comma + 1;
  }
  // The limit of 32767 above lets each number fit an int16 unchanged.
  rect = Rect{int16(v[0]), int16(v[1]), int16(v[2]), int16(v[3])};
  if (rect.top > rect.bottom || rect.left > rect.right) {
    error = "--rect " + text + " is upside down: it wants top <= bottom and left <= right";
    return false;
  }
  // Kept apart from the test above for a clearer message: 10,0,5,20 is upside down, while
  // 10,0,10,20 is merely empty.
  if (rect.top == rect.bottom || rect.left == rect.right) {
    error = "--rect " + text + " is empty: bottom and right are exclusive, so they must exceed top and left";
    return false;
  }
  return true;
}

bool SetRect(const char* value, Options& o, std::string& error) {
  o.useRect = ParseRect(value, o.rect, error);
  return o.useRect;
}

// Does not open the file; the unnamed error parameter is there to match ValuedOption::set.
bool SetMask(const char* value, Options& o, std::string&) {
  o.maskPath = value;
  return true;
}

bool SetOutDir(const char* value, Options& o, std::string& error) {
  o.outDir = value;
  if (o.outDir.empty()) error = "--out-dir wants a folder";
  return !o.outDir.empty();
}

// The dialog's range: what a user can choose, and what a recording holds.
constexpr long kLowestBrightness = 1, kHighestBrightness = 100;

// Shares playBrightness and brightness with SetScriptedAmount, so when both options are given the
// later one wins.
bool SetBrightness(const char* value, Options& o, std::string& error) {
  long number = 0;
  o.playBrightness = ParseInteger(value, kLowestBrightness, kHighestBrightness, number);
  o.brightness = int32(number);
  if (!o.playBrightness)
    error = std::string("--brightness wants a whole number from 1 to 100 (50 is the plug-in's default), not \"") +
            value + "\"";
  return o.playBrightness;
}

bool SetScriptedAmount(const char* value, Options& o, std::string& error) {
  long number = 0;
  // Where long has 32 bits, as on Windows, the range test cannot fail; 2147483648 is refused
  // through errno instead.
  o.playBrightness = ParseInteger(value, INT32_MIN, INT32_MAX, number);
  o.brightness = int32(number);
  if (!o.playBrightness) error = "--test-scripted-amount wants a 32-bit integer";
  return o.playBrightness;
}

bool SetRepeat(const char* value, Options& o, std::string& error) {
  long number = 0;
  // The lower limit matters to RunAll, which with 0 would report success without having run the
  // filter.
  if (!ParseInteger(value, 1, 1000000, number)) {
    error = "--repeat wants a count from 1 to 1000000";
    return false;
  }
  o.repeat = int(number);
  return true;
}

// A set function that returns false must have put the reason in error, because ReadArguments
// returns at once without adding one.
struct ValuedOption {
  const char* name;
  bool (*set)(const char* value, Options& o, std::string& error);
};

const ValuedOption kValued[] = {{"--rect", SetRect},           {"--mask", SetMask},
                                {"--brightness", SetBrightness}, {"--test-scripted-amount", SetScriptedAmount},
                                {"--repeat", SetRepeat},         {"--out-dir", SetOutDir}};

// value is what the field becomes when the flag is given, so that "--no-window" can switch off a
// field that is otherwise on.
struct Flag {
  const char* name;
  bool Options::*field;
  bool value;
};

const Flag kFlags[] = {
    {"--dialog", &Options::dialog, true},       {"--about", &Options::about, true},
    {"--no-handle-suite", &Options::handleSuite, false}, {"--no-window", &Options::window, false},
    {"--quiet", &Options::quiet, true},         {"--verbose", &Options::verbose, true},
    {"--overwrite-input", &Options::overwriteInput, true}, {"--help", &Options::help, true},
    {"-h", &Options::help, true},               {"--version", &Options::version, true},
    {"--info", &Options::info, true},
};

// Null sends ReadArguments on to the flags. Names must match whole, so "--rect=0,0,9,9" is an
// unknown option.
const ValuedOption* FindValued(const std::string& name) {
  for (const ValuedOption& option : kValued)
    if (name == option.name) return &option;
  return nullptr;
}

bool SetFlag(const std::string& name, Options& o) {
  for (const Flag& flag : kFlags) {
    if (name != flag.name) continue;
    o.*flag.field = flag.value;
    return true;
  }
  return false;
}

// The options and the file arguments, in order; false at the first bad one.
bool ReadArguments(int argc, char** argv, Options& o, std::vector<std::string>& files, std::string& error) {
  bool filesOnly = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // A lone "-" and an empty argument count as files, and so does anything after "--", even
    // "-x.png".
    if (filesOnly || arg.size() < 2 || arg[0] != '-') {
      files.push_back(arg);
    } else if (arg == "--") {
      filesOnly = true;
    } else if (const ValuedOption* valued = FindValued(arg)) {
      if (i + 1 == argc) {
        error = arg + " wants a value";
        return false;
      }
      // Takes the next argument whatever it looks like: "--test-scripted-amount -5" works, and
      // "--mask --quiet" names a mask file "--quiet".
      if (!valued->set(argv[++i], o, error)) return false;
    } else if (!SetFlag(arg, o)) {
      error = "unknown option " + arg;
      return false;
    }
  }
  return true;
}

// filterhost writes PNG only: a name that promises another format would
// hold a file that is not what it says.
bool CheckOutputName(const std::string& output, std::string& error) {
  // A dot in a folder name does not count: in "a.b/out" the dot is at 1 and the name starts at 4,
  // so the name has no extension and is accepted.
  size_t slash = output.find_last_of("/\\"), dot = output.rfind('.');
  size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  // A leading dot names a hidden file, not an extension.
  if (dot == std::string::npos || dot <= nameStart) return true;
  std::string extension = output.substr(dot + 1);
  // Lowers ASCII letters only, independent of the locale, so "OUT.PNG" is accepted.
  for (char& c : extension) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (extension == "png") return true;
  error = "the output " + output + " names another format than PNG; filterhost writes PNG files only "
          "(name it NAME.png)";
  return false;
}

bool AssignFiles(const std::vector<std::string>& files, Options& o, std::string& error) {
  // Tested before the batch, so that "--info" together with "--out-dir" is refused instead of
  // starting a batch.
  if (o.info || o.about) {
    if (files.size() == 1 && !o.Batch()) {
      o.plugin = files[0];
      return true;
    }
    error = std::string(o.info ? "--info" : "--about") + " wants one file: PLUGIN.8bf";
    return false;
  }
  if (o.Batch()) {
    if (files.size() < 2) {
      error = "--out-dir wants the plug-in and at least one input: PLUGIN.8bf --out-dir DIR INPUT...";
      return false;
    }
    o.plugin = files[0];
    o.inputs.assign(files.begin() + 1, files.end());
    return true;
  }
  if (files.size() != 3) {
    error = "wants three files: PLUGIN.8bf INPUT OUTPUT.png (or --out-dir DIR for many inputs)";
    return false;
  }
  o.plugin = files[0];
  o.input = files[1];
  o.output = files[2];
  // Only this mode takes an output name from the user, so only here is one checked.
  return CheckOutputName(o.output, error);
}

}  // namespace

std::vector<std::string> OptionNames() {
  // "--" stands in neither table, as ReadArguments handles it itself.
  std::vector<std::string> names = {"--"};
  for (const ValuedOption& option : kValued) names.push_back(option.name);
  for (const Flag& flag : kFlags) names.push_back(flag.name);
  return names;
}

bool ParseOptions(int argc, char** argv, Options& o, std::string& error) {
  std::vector<std::string> files;
  if (!ReadArguments(argc, argv, o, files, error)) return false;
  // Lets "--help" work without any files, though a bad option beside it has already failed above.
  // Fields that no argument names keep their values, so o should come in fresh.
  if (o.help || o.version) return true;
  return AssignFiles(files, o, error);
}
