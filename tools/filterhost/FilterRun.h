// The selector sequence of a filter run, as hosts call it.
#pragma once

#include <string>

#include "FilterHost.h"
#include "PluginLoader.h"

struct FilterSession {
  LoadedPlugin plugin;
  FilterHost host;
  intptr_t data = 0;  // the plug-in's data slot, kept between runs
  bool verbose = false;
  int succeededRuns = 0;  // over all images: the first plays the descriptor
};

struct RunOutcome {
  int16 selector = 0;  // the selector that ended the run
  OSErr result = noErr;
  bool interrupted = false;
  std::string recorded;  // the descriptor recorded at finish, in words
  int16 recordInfo = 0;
};

// One run on session.host.result, playing descriptor (may be null). The
// result image changes only when the run succeeds.
RunOutcome RunFilter(FilterSession& session, Handle descriptor);
