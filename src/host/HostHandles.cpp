#include "host/HostHandles.h"

#include <cstddef>
#include <cstring>

#include "host/OwnBlocks.h"
#include "host/SystemBlocks.h"

namespace {

const char signature[4] = {'O', 'T', 'O', 'F'};

// Hosts keep the record in their own layout of it: the data address, the
// signature right behind it, and the padding to the address's alignment.
struct MasterRecord {
  char* data;
  char signature[4];
};
static_assert(offsetof(MasterRecord, signature) == sizeof(char*), "OTOF follows the address");
static_assert(sizeof(MasterRecord) == TwoLevelMasterSize,
              "the master record is 8 bytes on x86 and 16 on x64");

}  // namespace

Handle NewTwoLevelHandle(int32 size) {
  if (size < 0) return nullptr;
  auto* master = static_cast<MasterRecord*>(NewSystemBlock(sizeof(MasterRecord)));
  if (master == nullptr) return nullptr;
  master->data = static_cast<char*>(NewSystemBlock(size_t(size)));
  if (master->data == nullptr) {
    FreeSystemBlock(master);
    return nullptr;
  }
  std::memcpy(master->signature, signature, sizeof signature);
  RememberOwnBlock(OwnKind::Handle, master);
  return &master->data;
}

bool LooksLikeTwoLevelMaster(const char* block, size_t size) {
  return block != nullptr && size == sizeof(MasterRecord) &&
         std::memcmp(block + offsetof(MasterRecord, signature), signature, sizeof signature) == 0;
}

bool IsTwoLevelHandle(Handle handle) {
  // Only a global block of our size may be read as a master record: a host's
  // handle can be any shape, and its bytes past the first word need not exist.
  size_t size = 0;
  if (!SystemBlockSize(handle, &size) || size < sizeof(MasterRecord)) return false;
  return LooksLikeTwoLevelMaster(reinterpret_cast<const char*>(handle), sizeof(MasterRecord));
}

bool IsOwnTwoLevelHandle(Handle handle) {
  return IsOwnBlock(OwnKind::Handle, handle) && IsTwoLevelHandle(handle);
}

bool TwoLevelHandleSize(Handle handle, size_t* size) {
  return IsTwoLevelHandle(handle) && SystemBlockSize(*handle, size);
}

void DisposeTwoLevelHandle(Handle handle) {
  if (!IsTwoLevelHandle(handle)) return;
  ForgetOwnBlock(OwnKind::Handle, handle);
  auto* master = reinterpret_cast<MasterRecord*>(handle);
  if (master->data != nullptr) FreeSystemBlock(master->data);
  FreeSystemBlock(master);
}

bool HandleSuiteUsable(const HandleProcs* suite) {
  // Old hosts report 7 procedures; lockProc and unlockProc are among them.
  return suite != nullptr && suite->handleProcsVersion == 1 && suite->numHandleProcs >= 7 &&
         suite->newProc != nullptr && suite->disposeProc != nullptr &&
         suite->getSizeProc != nullptr && suite->setSizeProc != nullptr;
}

bool HandleSuiteTellsSizes(const HandleProcs* suite) {
  return suite != nullptr && suite->handleProcsVersion == 1 && suite->numHandleProcs >= 3 &&
         suite->getSizeProc != nullptr;
}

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
