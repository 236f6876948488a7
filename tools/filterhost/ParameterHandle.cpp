#include "ParameterHandle.h"

#include <windows.h>

#include <cstring>

#include "HostHandleSuite.h"

namespace {

constexpr char kSignature[4] = {'O', 'T', 'O', 'F'};
// The data address, then the signature.
constexpr SIZE_T kMasterSize = sizeof(void*) + sizeof kSignature;

void FreeLockedBlock(const void* address) {
  HGLOBAL block = GlobalHandle(address);
  if (block == nullptr) return;
  GlobalUnlock(block);
  GlobalFree(block);
}

}  // namespace

bool IsTwoLevelParameterHandle(Handle handle) {
  if (handle == nullptr || IsHostHandle(handle)) return false;
  // Only a global block may be read past its first word: a handle of another
  // shape need not have a second.
  HGLOBAL block = GlobalHandle(handle);
  if (block == nullptr || GlobalSize(block) < kMasterSize) return false;
  return std::memcmp(reinterpret_cast<const char*>(handle) + sizeof(void*), kSignature, sizeof kSignature) == 0;
}

void DisposeParameterHandle(Handle handle) {
  if (IsHostHandle(handle)) return DisposeHostHandle(handle);
  if (!IsTwoLevelParameterHandle(handle)) return;
  if (*handle != nullptr) FreeLockedBlock(*handle);
  FreeLockedBlock(handle);
}
