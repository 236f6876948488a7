// From the command line to a session ready to run, and from the result to
// the output file.
#pragma once

#include <string>

#include "FilterRun.h"
#include "Options.h"

// Reads input and the mask into the host and checks the rectangle against
// the image; the plug-in's parameters and data slot stay as they were.
bool SetUpImage(const std::string& input, const Options& options, FilterHost& host, std::string& error);
// Writes beside the output first, so that a failed or stopped write loses
// no old file and leaves no new one; stop is polled while it writes.
bool WriteResult(const std::string& path, const Image& image, bool (*stop)(), std::string& error);
// True when both paths name one existing file (through links, case or
// another spelling of the path).
bool SameFile(const std::string& a, const std::string& b);
// False with a message when output would replace the input or the mask
// and the user did not ask for that.
bool CheckOutputPath(const std::string& output, const std::string& input, const Options& options,
                     std::string& error);
