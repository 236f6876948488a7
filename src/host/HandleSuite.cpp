// Portable half of the handle layer: whether the host's suite can be used.
#include "host/HostHandles.h"

bool HandleSuiteUsable(const HandleProcs* suite) {
  // Old hosts report 7 procedures; lockProc and unlockProc are among them.
  return suite != nullptr && suite->handleProcsVersion == 1 && suite->numHandleProcs >= 7 &&
         suite->newProc != nullptr && suite->disposeProc != nullptr &&
         suite->getSizeProc != nullptr && suite->setSizeProc != nullptr;
}
