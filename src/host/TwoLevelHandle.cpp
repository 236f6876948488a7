#include "host/TwoLevelHandle.h"

#include <windows.h>

#include <cstddef>
#include <cstring>

namespace {

const char signature[4] = {'O', 'T', 'O', 'F'};

// Hosts keep the record in their own layout of it: the data address, the
// signature right behind it, and the padding to the address's alignment.
struct MasterRecord {
  char* data;
  char signature[4];
};
static_assert(offsetof(MasterRecord, signature) == sizeof(char*), "OTOF follows the address");
static_assert(sizeof(MasterRecord) == (sizeof(char*) == 4 ? 8 : 16),
              "the master record is 8 bytes on x86 and 16 on x64");

void* NewLockedBlock(SIZE_T size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  if (block == nullptr) return nullptr;
  void* address = GlobalLock(block);
  if (address == nullptr) GlobalFree(block);
  return address;
}

void FreeLockedBlock(void* address) {
  HGLOBAL block = GlobalHandle(address);
  if (block == nullptr) return;
  GlobalUnlock(block);
  GlobalFree(block);
}

}  // namespace

Handle NewTwoLevelHandle(int32 size) {
  if (size < 0) return nullptr;
  auto* master = static_cast<MasterRecord*>(NewLockedBlock(sizeof(MasterRecord)));
  if (master == nullptr) return nullptr;
  // A zero-size block cannot be locked; one byte keeps the data address valid.
  master->data = static_cast<char*>(NewLockedBlock(size > 0 ? SIZE_T(size) : 1));
  if (master->data == nullptr) {
    FreeLockedBlock(master);
    return nullptr;
  }
  std::memcpy(master->signature, signature, sizeof signature);
  return &master->data;
}

bool IsTwoLevelHandle(Handle handle) {
  if (handle == nullptr) return false;
  // Only a global block of our size may be read as a master record: a host's
  // handle can be any shape, and its bytes past the first word need not exist.
  HGLOBAL block = GlobalHandle(handle);
  if (block == nullptr || GlobalSize(block) < sizeof(MasterRecord)) return false;
  const auto* master = reinterpret_cast<const MasterRecord*>(handle);
  return std::memcmp(master->signature, signature, sizeof signature) == 0;
}

void DisposeTwoLevelHandle(Handle handle) {
  if (!IsTwoLevelHandle(handle)) return;
  auto* master = reinterpret_cast<MasterRecord*>(handle);
  if (master->data != nullptr) FreeLockedBlock(master->data);
  FreeLockedBlock(master);
}
