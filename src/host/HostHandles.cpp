#include "host/HostHandles.h"

#include "host/TwoLevelHandle.h"

Handle HostNewHandle(const HandleProcs* suite, int32 size) {
  if (HandleSuiteUsable(suite)) return suite->newProc(size);
  return NewTwoLevelHandle(size);
}

void HostDisposeHandle(const HandleProcs* suite, Handle handle) {
  if (handle == nullptr) return;
  if (HandleSuiteUsable(suite)) {
    suite->disposeProc(handle);
  } else {
    DisposeTwoLevelHandle(handle);
  }
}

Ptr HostLockHandle(const HandleProcs* suite, Handle handle) {
  if (handle == nullptr) return nullptr;
  // The count vouches for lockProc and unlockProc; a host that leaves them
  // out anyway gets a failed lock instead of a call through null.
  if (HandleSuiteUsable(suite)) return suite->lockProc ? suite->lockProc(handle, true) : nullptr;
  // Our own handles stay locked for life: the master record holds the address.
  return *handle;
}

void HostUnlockHandle(const HandleProcs* suite, Handle handle) {
  if (handle != nullptr && HandleSuiteUsable(suite) && suite->unlockProc) suite->unlockProc(handle);
}
