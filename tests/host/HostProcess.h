// Runs the host program as a separate process, the way a user would.
#pragma once

#include <string>

struct ProcessOutcome {
  unsigned exitCode = 0xFFFFFFFF;
  std::string output;  // stdout and stderr together
};

// Runs program (a path) with the command-line text args and waits for it. A
// 64-bit program runs above 4 GB (see AddressSpace.h).
ProcessOutcome RunProcess(const std::string& program, const std::string& args);
// The folder of this test program, with a trailing backslash.
std::string TestProgramFolder();
// A fresh, empty folder for one test's files, with a trailing backslash.
std::string FreshFolder(const std::string& name);
bool FileExists(const std::string& path);
