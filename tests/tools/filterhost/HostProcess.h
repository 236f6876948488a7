// Runs the host program as a separate process, the way a user would.
#pragma once

#include <string>

struct ProcessOutcome {
  unsigned exitCode = 0xFFFFFFFF;
  std::string output;  // stdout and stderr together
};

// Runs program (a path) with the command-line text args and waits for it,
// at most three minutes. A 64-bit program runs above 4 GB (AddressSpace.h).
ProcessOutcome RunProcess(const std::string& program, const std::string& args);

// The same in two steps, for a test that acts while the program runs.
struct RunningProcess {
  void* process = nullptr;  // null when it could not be started
  unsigned long id = 0;
  std::string outputPath;
  std::string startError;
};
RunningProcess StartProcess(const std::string& program, const std::string& args);
bool ProcessEnded(const RunningProcess& running);
// Waits at most timeoutMs, then ends the program; its outcome either way.
ProcessOutcome FinishProcess(RunningProcess& running, unsigned timeoutMs);
// The folder of this test program, with a trailing backslash.
std::string TestProgramFolder();
// A fresh, empty folder for one test's files, with a trailing backslash.
std::string FreshFolder(const std::string& name);
bool FileExists(const std::string& path);
