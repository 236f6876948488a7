// filterhost: runs a filter plug-in on a PNG image as an image editor would.
#include <windows.h>

#include <cstdio>

#include "FilterRun.h"
#include "HostCallbacks.h"
#include "HostDescriptors.h"
#include "HostHandleSuite.h"
#include "HostWindow.h"
#include "LowAddressSpace.h"
#include "Options.h"
#include "PluginLoader.h"
#include "PluginScan.h"
#include "ResultWords.h"
#include "SessionSetup.h"
#include "host/TwoLevelHandle.h"

namespace {

enum ExitCode { exitDone = 0, exitBadInput = 1, exitPluginFailed = 2, exitInterrupted = 3 };

int Fail(const std::string& message, int code) {
  std::fprintf(stderr, "filterhost: %s\n", message.c_str());
  return code;
}

// Runs the filter the asked number of times; returns the exit code.
int RunAll(FilterSession& session, const Options& options) {
  for (int run = 1; run <= options.repeat; ++run) {
    // Later runs repeat the filter as an editor's "last filter" does: with
    // the parameter block the plug-in keeps, and no descriptor.
    Handle played = run == 1 && options.playBrightness
                        ? NewIntegerDescriptor(FourCharCode("Amnt"), options.brightness)
                        : nullptr;
    RunOutcome outcome = RunFilter(session, played);
    if (outcome.interrupted)
      return Fail("stopped by Ctrl+C; " + options.output + " was not written", exitInterrupted);
    if (outcome.result != noErr) {
      return Fail("the plug-in reported " + std::to_string(outcome.result) + " at the " +
                      SelectorName(outcome.selector) + " selector: " +
                      ResultWordMeaning(outcome.result) + "; " + options.output + " was not written",
                  exitPluginFailed);
    }
    std::printf("run %d: recorded descriptor: %s; recordInfo %d\n", run, outcome.recorded.c_str(),
                int(outcome.recordInfo));
  }
  return exitDone;
}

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

void ReleaseParameters(FilterSession& session) {
  Handle parameters = session.host.record.parameters;
  if (IsHostHandle(parameters)) DisposeHostHandle(parameters);
  else DisposeTwoLevelHandle(parameters);
  session.host.record.parameters = nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  // Before anything is allocated that the plug-in may see.
  ReserveLowFourGigabytes();
  Options options;
  std::string error;
  if (!ParseOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "filterhost: %s\n%s", error.c_str(), usageText);
    return exitBadInput;
  }
  if (options.help) {
    std::fputs(usageText, stdout);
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
  if (options.about) return ShowAbout(options, properties);
  FilterSession session;
  session.verbose = options.verbose;
  if (!SetUpSession(options, session, error)) return Fail(error, exitBadInput);
  if (!CheckImageEnabled(properties, session.host.settings, session.host.result, error))
    return Fail(error, exitBadInput);
  InstallInterruptHandler();
  SetProgressVisible(!options.quiet);
  RegisterCommonControls();
  if (options.window) session.host.settings.window = CreateOwnerWindow();
  if (!LoadPlugin(options.plugin, properties.EntryPoint(kOwnArchitecture), session.plugin, error))
    return Fail(error, exitPluginFailed);
  int code = RunAll(session, options);
  if (code == exitDone && !WriteResult(options.output, session.host.result, error))
    code = Fail(error, exitBadInput);
  if (code == exitDone) std::printf("filterhost: wrote %s\n", options.output.c_str());
  if (StrayDisposals() > 0)
    std::fprintf(stderr, "filterhost: warning: the plug-in disposed of %d handles that this host did not hold\n",
                 StrayDisposals());
  ReleaseParameters(session);
  UnloadPlugin(session.plugin);
  DisposeAllHostHandles();
  DestroyOwnerWindow(session.host.settings.window);
  return code;
}
