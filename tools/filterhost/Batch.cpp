/*
 * Runs a list of images through one open filter session and writes the results to one folder. The
 * folder is made ready first, and without it no image is touched. Each image then gets an output
 * path, a check that this path would not overwrite another file of the batch, and the filter run
 * itself. A refused or failed image only adds to the failures and to the exit code, while an
 * interruption ends the loop; the summary is printed in both cases.
 */
#include "Batch.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <map>

#include "ImageJob.h"
#include "OutputNames.h"
#include "SessionSetup.h"

namespace {

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool MakeOutDir(const std::string& dir, std::string& error) {
  DWORD attributes = GetFileAttributesA(dir.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return true;
  // Creates the last folder of the path only; if its parent does not exist, this fails and the
  // error number goes into the message.
  if (attributes == INVALID_FILE_ATTRIBUTES && CreateDirectoryA(dir.c_str(), nullptr)) return true;
  std::string why = attributes != INVALID_FILE_ATTRIBUTES ? ": it is a file"
                                                         : " (error " + std::to_string(GetLastError()) + ")";
  error = "cannot use " + dir + " as the output folder" + why;
  return false;
}

// Two inputs of one name (photo.png, photo.jpg) would write one output, and
// an output may be another input of the batch: either would lose a file.
bool OutputIsFree(const Options& options, size_t index, const std::string& output, std::string& error) {
  for (size_t other = 0; other < options.inputs.size(); ++other) {
    // Only earlier inputs are compared, so the first of two inputs with one output is written and
    // the second refused.
    if (other < index && BatchOutputPath(options.inputs[other], options.outDir) == output) {
      error = options.inputs[index] + " would be written to " + output + ", the output of " + options.inputs[other];
      return false;
    }
    // Later inputs count as well, since they have yet to be read.
    if (other != index && SameFile(output, options.inputs[other])) {
      error = options.inputs[index] + " would be written to " + output + ", which is the input " +
              options.inputs[other];
      return false;
    }
  }
  return true;
}

int Gravest(int a, int b) {
  // Ranks an interruption above a plug-in failure and leaves the other codes at their own value.
  // On a tie the earlier code stays.
  auto rank = [](int code) { return code == exitInterrupted ? 3 : code == exitPluginFailed ? 2 : code; };
  return rank(b) > rank(a) ? b : a;
}

}  // namespace

int RunBatch(FilterSession& session, const Options& options, const PluginProperties& properties) {
  std::string error;
  if (!MakeOutDir(options.outDir, error)) return Fail(error, exitBadInput);
  auto batchStart = std::chrono::steady_clock::now();
  int code = exitDone;
  size_t failed = 0, done = 0;
  for (size_t i = 0; i < options.inputs.size(); ++i) {
    const std::string& input = options.inputs[i];
    std::string output = BatchOutputPath(input, options.outDir);
    auto start = std::chrono::steady_clock::now();
    int result = OutputIsFree(options, i, output, error) ? FilterImage(session, options, properties, input, output)
                                                          : Fail(error, exitBadInput);
    code = Gravest(code, result);
    ++done;
    if (result == exitDone) {
      std::printf("%s -> %s: %s, %.2f s\n", input.c_str(), output.c_str(),
                  DescribeImage(session.host.result).c_str(), SecondsSince(start));
    } else {
      ++failed;
      std::printf("%s: failed, not written\n", input.c_str());
    }
    std::fflush(stdout);
    // The interrupted image has been counted as failed by now, the ones behind it not at all:
    // stopping at the third of five gives 2 of 5 filtered, 1 failed.
    if (result == exitInterrupted) break;
  }
  std::printf("filterhost: %lu of %lu images filtered, %lu failed, %.2f s in all\n", (unsigned long)(done - failed),
              (unsigned long)options.inputs.size(), (unsigned long)failed, SecondsSince(batchStart));
  return code;
}
