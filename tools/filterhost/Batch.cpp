#include "Batch.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>

#include "ImageJob.h"
#include "OutputNames.h"
#include "SessionSetup.h"
#include "WideNames.h"

namespace {

// The name as the file system compares it: case does not matter.
std::string FoldedName(const std::string& path) {
  std::wstring wide = Wide(path);
  CharUpperBuffW(wide.data(), DWORD(wide.size()));
  return Utf8(wide);
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The length of "\\?\C:", "\\?\UNC\server\share", "C:" or "\\server\share"
// at the start of a path.
size_t RootLength(const std::wstring& path) {
  size_t at = path.rfind(L"\\\\?\\", 0) == 0 ? 4 : 0;
  bool share = path.compare(at, 4, L"UNC\\") == 0 || (at == 0 && path.rfind(L"\\\\", 0) == 0);
  if (!share) return std::min(path.size(), at + 2);
  size_t server = path.find(L'\\', at + (at == 4 ? 4 : 2));
  size_t end = server == std::wstring::npos ? server : path.find(L'\\', server + 1);
  return end == std::wstring::npos ? path.size() : end;
}

// The folder and every missing folder above it, as mkdir -p does.
bool MakeOutDir(const std::string& dir, std::string& error) {
  std::wstring path = SystemPath(dir);
  DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return true;
    error = "cannot use " + dir + " as the output folder: it is a file";
    return false;
  }
  // From the top down, past the drive or the share, which are never made.
  for (size_t at = path.find(L'\\', RootLength(path) + 1); ; at = path.find(L'\\', at + 1)) {
    std::wstring folder = path.substr(0, at);
    DWORD kind = GetFileAttributesW(folder.c_str());
    if (kind == INVALID_FILE_ATTRIBUTES && !CreateDirectoryW(folder.c_str(), nullptr) &&
        GetLastError() != ERROR_ALREADY_EXISTS) {
      error = "cannot make the output folder " + dir + ": " + ErrorWords(GetLastError());
      return false;
    }
    if (kind != INVALID_FILE_ATTRIBUTES && !(kind & FILE_ATTRIBUTE_DIRECTORY)) {
      error = "cannot make the output folder " + dir + ": " + Utf8(folder.substr(4)) + " is a file";
      return false;
    }
    if (at == std::wstring::npos) return true;
  }
}

// Two inputs of one name (photo.png, photo.jpg) would write one output, and
// an output may be another input of the batch: either would lose a file.
// An image claims its output's name once it has been read, so an input
// that cannot be read takes no name from another.
bool OutputIsFree(const Options& options, size_t index, const std::string& output,
                  const std::map<std::string, size_t>& claimed, std::string& error) {
  auto claim = claimed.find(FoldedName(output));
  if (claim != claimed.end()) {
    error = options.inputs[index] + " would be written to " + output + ", the output of " +
            options.inputs[claim->second];
    return false;
  }
  for (size_t other = 0; other < options.inputs.size(); ++other) {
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
  // Output names, case-folded as Windows compares them, and who took them.
  std::map<std::string, size_t> claimed;
  for (size_t i = 0; i < options.inputs.size(); ++i) {
    const std::string& input = options.inputs[i];
    std::string output = BatchOutputPath(input, options.outDir);
    auto start = std::chrono::steady_clock::now();
    int result = FilterImage(session, options, properties, input, output, [&](std::string& why) {
      if (!OutputIsFree(options, i, output, claimed, why)) return false;
      claimed.emplace(FoldedName(output), i);
      return true;
    });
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
    if (result == exitInterrupted) break;
  }
  std::printf("filterhost: %lu of %lu images filtered, %lu failed, %.2f s in all\n", (unsigned long)(done - failed),
              (unsigned long)options.inputs.size(), (unsigned long)failed, SecondsSince(batchStart));
  return code;
}
