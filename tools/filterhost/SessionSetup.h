// From the command line to a session ready to run, and from the result to
// the output file.
#pragma once

#include <string>

#include "FilterRun.h"
#include "Options.h"

// Reads the input and the mask and checks the rectangle against the image.
bool SetUpSession(const Options& options, FilterSession& session, std::string& error);
// Writes beside the output first, so that a failed write loses no old file.
bool WriteResult(const std::string& path, const Image& image, std::string& error);
