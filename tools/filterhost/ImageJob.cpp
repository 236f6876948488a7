/*
 * Takes one image from its input path to a written PNG. FilterImage sets up session.host from the
 * file, runs the checks that can still refuse the image, lets RunAll call RunFilter, and hands
 * host.result to WriteResult. The session outlives the image, so its count of succeeded runs
 * decides what the next image's runs are given.
 */
#include "ImageJob.h"

#include <cstdio>

#include "HostCallbacks.h"
#include "HostDescriptors.h"
#include "PluginScan.h"
#include "ResultWords.h"
#include "SessionSetup.h"

namespace {

int StoppedBeforeWriting(const std::string& output) {
  return Fail("stopped by Ctrl+C; " + output + " was not written", exitInterrupted);
}

int RunAll(FilterSession& session, const Options& options, const std::string& output) {
  for (int run = 1; run <= options.repeat; ++run) {
    // Asked anew in each round and taken from the session, not from run: when the first image of a
    // batch fails, the next one still gets the dialog and the brightness.
    bool first = session.succeededRuns == 0;
    session.host.settings.dialog = first && options.dialog;
    Handle played = first && options.playBrightness
                        ? NewIntegerDescriptor(FourCharCode("Amnt"), options.brightness)
                        : nullptr;
    RunOutcome outcome = RunFilter(session, played);
    // Tested before the result, so that a stopped run ends with exit code 3 whatever result the
    // plug-in left.
    if (outcome.interrupted) return StoppedBeforeWriting(output);
    if (outcome.result != noErr) {
      return Fail("the plug-in reported " + std::to_string(outcome.result) + " at the " +
                      SelectorName(outcome.selector) + " selector: " +
                      ResultWordMeaning(outcome.result) + "; " + output + " was not written",
                  exitPluginFailed);
    }
    if (!options.Batch())
      std::printf("run %d: recorded descriptor: %s; recordInfo %d\n", run, outcome.recorded.c_str(),
                  int(outcome.recordInfo));
  }
  return exitDone;
}

}  // namespace

int Fail(const std::string& message, int code) {
  std::fprintf(stderr, "filterhost: %s\n", message.c_str());
  std::fflush(stderr);
  return code;
}

int FilterImage(FilterSession& session, const Options& options, const PluginProperties& properties,
                const std::string& input, const std::string& output, const NameCheck& nameFree) {
  std::string error;
  if (!CheckOutputPath(output, input, options, error)) return Fail(error, exitBadInput);
  if (!SetUpImage(input, options, session.host, error)) return Fail(error, exitBadInput);
  if (Interrupted()) return StoppedBeforeWriting(output);
  // An empty function tests false, so the single command, which passes none, skips this question.
  if (nameFree && !nameFree(error)) return Fail(error, exitBadInput);
  if (!CheckImageEnabled(properties, session.host.settings, session.host.result, error))
    return Fail(input + ": " + error, exitBadInput);
  int code = RunAll(session, options, output);
  // Ctrl+C can arrive after the last run has returned; without this test the file would still be
  // started.
  if (code == exitDone && Interrupted()) code = StoppedBeforeWriting(output);
  if (code == exitDone && options.verbose) {
    FinishProgress();
    std::fprintf(stderr, "filterhost: writing %s\n", output.c_str());
    std::fflush(stderr);
  }
  // WriteResult polls Interrupted too, so its false means a stop or a real failure, and the flag
  // tells which.
  if (code == exitDone && !WriteResult(output, session.host.result, Interrupted, error))
    code = Interrupted() ? StoppedBeforeWriting(output) : Fail(error, exitBadInput);
  // The next image of a batch needs the memory.
  session.host.source = Image{};
  return code;
}

std::string DescribeImage(const Image& image) {
  std::string layout = image.colourPlanes == 3 ? "RGB" : "gray";
  if (image.hasAlpha) layout += " + alpha";
  return std::to_string(image.width) + " x " + std::to_string(image.height) + " " + layout + ", " +
         std::to_string(image.bitDepth) + " bits";
}
