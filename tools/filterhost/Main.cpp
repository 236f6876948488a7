// filterhost: runs a filter plug-in on images as an image editor would.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <chrono>
#include <cstdio>

#include "Batch.h"
#include "FilterRun.h"
#include "HostCallbacks.h"
#include "HostHandleSuite.h"
#include "HostWindow.h"
#include "ImageJob.h"
#include "LowAddressSpace.h"
#include "Options.h"
#include "ParameterHandle.h"
#include "PluginLoader.h"
#include "PluginScan.h"
#include "WideNames.h"

namespace {

// The about selector, with the host window as the box's owner.
int ShowAbout(const Options& options, const PluginProperties& properties) {
  LoadedPlugin plugin;
  std::string error;
  if (!LoadPlugin(options.plugin, properties.EntryPoint(kOwnArchitecture), plugin, error))
    return Fail(error, exitPluginFailed);
  RegisterCommonControls();
  PlatformData platform{options.window ? CreateOwnerWindow() : 0};
  AboutRecord about{};
  about.platformData = &platform;
  intptr_t data = 0;
  int16 result = 0;
  plugin.entry(filterSelectorAbout, &about, &data, &result);
  UnloadPlugin(plugin);
  DestroyOwnerWindow(platform.hwnd);
  if (result != noErr)
    return Fail("the plug-in reported " + std::to_string(result) + " at the about selector",
                exitPluginFailed);
  return exitDone;
}

int RunSingle(FilterSession& session, const Options& options, const PluginProperties& properties) {
  auto start = std::chrono::steady_clock::now();
  int code = FilterImage(session, options, properties, options.input, options.output);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (code == exitDone)
    std::printf("filterhost: wrote %s (%s, %.2f s)\n", options.output.c_str(),
                DescribeImage(session.host.result).c_str(), seconds);
  return code;
}

// Loads the plug-in once and runs the single image or the batch.
int RunSession(const Options& options, const PluginProperties& properties) {
  FilterSession session;
  session.verbose = options.verbose;
  InstallInterruptHandler();
  // A bar is for a person watching; in a log it would be a run of carriage returns.
  SetProgressVisible(!options.quiet && _isatty(_fileno(stderr)));
  RegisterCommonControls();
  if (options.window) session.host.settings.window = CreateOwnerWindow();
  std::string error;
  int code = exitPluginFailed;
  if (!LoadPlugin(options.plugin, properties.EntryPoint(kOwnArchitecture), session.plugin, error))
    Fail(error, exitPluginFailed);
  else code = options.Batch() ? RunBatch(session, options, properties) : RunSingle(session, options, properties);
  if (StrayDisposals() > 0)
    std::fprintf(stderr, "filterhost: warning: the plug-in disposed of %d handles that this host did not hold\n",
                 StrayDisposals());
  DisposeParameterHandle(session.host.record.parameters);
  session.host.record.parameters = nullptr;
  UnloadPlugin(session.plugin);
  DisposeAllHostHandles();
  DestroyOwnerWindow(session.host.settings.window);
  return code;
}

// Text goes out as UTF-8 with lines ending in LF, as on the systems where
// its readers live; a Windows console is told that it is UTF-8.
void SetUpOutput() {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  SetConsoleOutputCP(CP_UTF8);
}

}  // namespace

int main() {
  // Before anything is allocated that the plug-in may see.
  ReserveLowFourGigabytes();
  SetUpOutput();
  // The wide command line: the narrow one holds only what the ANSI code
  // page can spell.
  std::vector<std::string> arguments = CommandLineArguments();
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  Options options;
  std::string error;
  if (!ParseOptions(int(arguments.size()), argv.data(), options, error)) {
    std::fprintf(stderr, "filterhost: %s\n%s", error.c_str(), usageText);
    return exitBadInput;
  }
  if (options.help || options.version) {
    std::fputs(options.help ? usageText : versionText, stdout);
    return exitDone;
  }
  // As a host does when it scans its plug-in folder: the property list
  // decides whether and how the plug-in is offered, before any code runs.
  PluginProperties properties;
  if (!ScanPlugin(options.plugin, properties, error)) return Fail(error, exitPluginFailed);
  if (options.info) {
    PrintPluginInfo(options.plugin, properties, stdout);
    return exitDone;
  }
  // A dialog that can never be shown would be waited for until the user
  // gives up.
  if ((options.dialog || options.about) && !WindowsCanBeShown())
    return Fail(std::string(options.about ? "--about" : "--dialog") +
                    " shows the plug-in's window, and no window can be made here: there is no display "
                    "(under Wine: no X server, or DISPLAY is not set)",
                exitBadInput);
  if (options.about) return ShowAbout(options, properties);
  return RunSession(options, properties);
}
