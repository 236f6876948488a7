// filterhost --out-dir: many images through one load of the plug-in.
#pragma once

#include "FilterRun.h"
#include "Options.h"
#include "PluginProperties.h"

// Filters every input in turn; a line per image with its time, a summary
// at the end. A failed image does not stop the batch (Ctrl+C does). The
// exit code is the gravest of the images' codes.
int RunBatch(FilterSession& session, const Options& options, const PluginProperties& properties);
