/*
 * Drives a plug-in through one filter run and decides whether its image is kept. RunFilter copies
 * the current result as the source, prepares the record and sends the selectors in order, with a
 * loop of deliveries and continue calls between start and finish. The steps overwrite one
 * RunOutcome, so at the end it names the last selector sent or the step that failed.
 */
#include "FilterRun.h"

#include <cstdio>
#include <utility>

#include "HostCallbacks.h"
#include "HostDescriptors.h"
#include "HostHandleSuite.h"
#include "ResultWords.h"

namespace {

// A plug-in that never empties its request would otherwise keep a host busy
// for ever.
constexpr int maxContinueCalls = 1 << 20;

// An interrupt counts as a failure even if the plug-in returned noErr.
bool Call(FilterSession& session, int16 selector, RunOutcome& outcome) {
  int16 result = 0;
  session.plugin.entry(selector, &session.host.record, &session.data, &result);
  if (session.verbose) {
    FinishProgress();
    std::fprintf(stderr, "filterhost: %s -> %d\n", SelectorName(selector), int(result));
  }
  outcome.selector = selector;
  outcome.result = result;
  outcome.interrupted = Interrupted();
  return result == noErr && !outcome.interrupted;
}

bool ContinueWhileRequested(FilterSession& session, RunOutcome& outcome) {
  FilterHost& host = session.host;
  for (int calls = 0; RequestPending(host.record); ++calls) {
    if (calls == maxContinueCalls) {
      outcome.selector = filterSelectorContinue;
      outcome.result = filterBadParameters;
      return false;
    }
    OSErr delivered = HostAdvanceState();
    if (delivered != noErr) {
      outcome.selector = filterSelectorContinue;
      outcome.result = delivered;
      return false;
    }
    if (!Call(session, filterSelectorContinue, outcome)) return false;
  }
  // The last continue call may leave output that no later delivery would pick up.
  if (host.outPending) CommitOutput(host);
  return true;
}

// Whatever handle the plug-in left in the slot is described and then disposed of, including the
// one played if it was not replaced.
void TakeRecording(FilterHost& host, RunOutcome& outcome) {
  Handle recorded = host.script.descriptor;
  outcome.recorded = recorded != nullptr ? DescribeDescriptor(recorded) : "none";
  outcome.recordInfo = host.script.recordInfo;
  DisposeHostHandle(recorded);
  host.script.descriptor = nullptr;
}

}  // namespace

RunOutcome RunFilter(FilterSession& session, Handle descriptor) {
  FilterHost& host = session.host;
  // PrepareRecord takes the geometry from source, so this copy comes first; it is also what a
  // failed run swaps back.
  host.source = host.result;
  SetCurrentHost(&host);
  PrepareRecord(host);
  host.script.descriptor = descriptor;
  RunOutcome outcome;
  bool ok = (!host.settings.dialog || Call(session, filterSelectorParameters, outcome)) &&
            Call(session, filterSelectorPrepare, outcome) &&
            Call(session, filterSelectorStart, outcome) && ContinueWhileRequested(session, outcome) &&
            Call(session, filterSelectorFinish, outcome);
  FinishProgress();
  if (ok) {
    ++session.succeededRuns;
    TakeRecording(host, outcome);
  } else {
    std::swap(host.result, host.source);  // a failed run leaves the image as it was
  }
  host.in = host.out = host.mask = Delivery{};
  return outcome;
}
