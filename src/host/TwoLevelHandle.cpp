#include "host/TwoLevelHandle.h"

#include <cstddef>
#include <cstring>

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
static_assert(sizeof(MasterRecord) == (sizeof(char*) == 4 ? 8 : 16),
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
  return &master->data;
}

bool IsTwoLevelHandle(Handle handle) {
  // Only a global block of our size may be read as a master record: a host's
  // handle can be any shape, and its bytes past the first word need not exist.
  size_t size = 0;
  if (!SystemBlockSize(handle, &size) || size < sizeof(MasterRecord)) return false;
  const auto* master = reinterpret_cast<const MasterRecord*>(handle);
  return std::memcmp(master->signature, signature, sizeof signature) == 0;
}

bool TwoLevelHandleSize(Handle handle, size_t* size) {
  return IsTwoLevelHandle(handle) && SystemBlockSize(*handle, size);
}

void DisposeTwoLevelHandle(Handle handle) {
  if (!IsTwoLevelHandle(handle)) return;
  auto* master = reinterpret_cast<MasterRecord*>(handle);
  if (master->data != nullptr) FreeSystemBlock(master->data);
  FreeSystemBlock(master);
}
