// One image through a loaded plug-in: read, checked against the property
// list, filtered as often as asked, written. The single-image command and
// the batch share it, so that a batch treats each image as the single
// command would.
#pragma once

#include <functional>
#include <string>

#include "FilterRun.h"
#include "Options.h"
#include "PluginProperties.h"

enum ExitCode { exitDone = 0, exitBadInput = 1, exitPluginFailed = 2, exitInterrupted = 3 };

// Prints "filterhost: message" on standard error; returns code.
int Fail(const std::string& message, int code);

// Whether the image, once read, may take its output's name; false with the
// reason in error.
using NameCheck = std::function<bool(std::string& error)>;

// The exit code for this image; every failure is printed. The first run of
// the session plays the scripted brightness and shows the dialog; later
// runs, of this image or the next, keep the plug-in's parameters as an
// editor's "last filter" does. nameFree, when given, is asked once the
// image has been read. Ctrl+C at any point leaves the output unwritten.
int FilterImage(FilterSession& session, const Options& options, const PluginProperties& properties,
                const std::string& input, const std::string& output, const NameCheck& nameFree = nullptr);

// "512 x 512 RGB, 8 bits" for the summary lines.
std::string DescribeImage(const Image& image);
