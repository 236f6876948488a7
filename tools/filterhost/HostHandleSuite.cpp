/*
 * Allocates handles for the host and the plug-in and keeps a set of those still alive. Operations
 * on a handle look it up in that set before touching its memory, so one that is not in the set
 * gets an error, null, 0 or no effect instead of a stray access.
 */
#include "HostHandleSuite.h"

#include <cstdlib>
#include <cstring>
#include <set>

namespace {

struct HandleBlock {
  char* data;  // the handle points here, as hosts lay handles out
  int32 size;
  int32 locks;
};

std::set<Handle>& LiveHandles() {
  static std::set<Handle> live;
  return live;
}

// This cast works because data is the first member, so the address of data is also the address of
// the block. Keep it first.
HandleBlock* BlockOf(Handle handle) { return reinterpret_cast<HandleBlock*>(handle); }

Handle PSAPI HostNew(int32 size) { return NewHostHandle(nullptr, size); }
int strayDisposals = 0;

// A plug-in that hands back a handle this suite never made (or made and
// already took back) has lost track of its handles; the host says so.
void PSAPI HostDispose(Handle handle) {
  if (handle != nullptr && !IsHostHandle(handle)) ++strayDisposals;
  DisposeHostHandle(handle);
}
int32 PSAPI HostGetSize(Handle handle) { return HostHandleSize(handle); }

OSErr PSAPI HostSetSize(Handle handle, int32 size) {
  if (!IsHostHandle(handle) || size < 0) return filterBadParameters;
  HandleBlock* block = BlockOf(handle);
  // At least 1 byte is requested, so null can only mean a lack of memory. The block keeps its old
  // data and size in that case.
  char* data = static_cast<char*>(std::realloc(block->data, size_t(size > 0 ? size : 1)));
  if (data == nullptr) return memFullErr;
  // Growth is zeroed, as in a new handle: going from 4 to 10 bytes clears bytes 4 to 9.
  if (size > block->size) std::memset(data + block->size, 0, size_t(size - block->size));
  block->data = data;
  block->size = size;
  return noErr;
}

Ptr PSAPI HostLock(Handle handle, Boolean) {
  if (!IsHostHandle(handle)) return nullptr;
  ++BlockOf(handle)->locks;
  return *handle;
}

void PSAPI HostUnlock(Handle handle) {
  if (IsHostHandle(handle) && BlockOf(handle)->locks > 0) --BlockOf(handle)->locks;
}

void PSAPI HostRecoverSpace(int32) {}

}  // namespace

HandleProcs* HostHandleProcs() {
  static HandleProcs procs = {1, 8, HostNew, HostDispose, HostGetSize, HostSetSize,
                              HostLock, HostUnlock, HostRecoverSpace, HostDispose};
  return &procs;
}

// A size of 0 is allowed and still allocates 1 byte, so the handle points to real memory. With
// data null the contents are zero.
Handle NewHostHandle(const void* data, int32 size) {
  if (size < 0) return nullptr;
  auto* block = static_cast<HandleBlock*>(std::calloc(1, sizeof(HandleBlock)));
  if (block == nullptr) return nullptr;
  block->data = static_cast<char*>(std::calloc(1, size_t(size > 0 ? size : 1)));
  if (block->data == nullptr) {
    std::free(block);
    return nullptr;
  }
  if (data != nullptr) std::memcpy(block->data, data, size_t(size));
  block->size = size;
  Handle handle = &block->data;
  LiveHandles().insert(handle);
  return handle;
}

bool IsHostHandle(Handle handle) { return LiveHandles().count(handle) != 0; }

// 0 stands for an empty handle as well as for one that is not live; IsHostHandle tells them apart.
int32 HostHandleSize(Handle handle) { return IsHostHandle(handle) ? BlockOf(handle)->size : 0; }

void DisposeHostHandle(Handle handle) {
  if (!IsHostHandle(handle)) return;
  LiveHandles().erase(handle);
  std::free(BlockOf(handle)->data);
  std::free(BlockOf(handle));
}

int StrayDisposals() { return strayDisposals; }

// Disposal erases the entry from the set, so each round takes the first one afresh instead of
// advancing an iterator.
void DisposeAllHostHandles() {
  while (!LiveHandles().empty()) DisposeHostHandle(*LiveHandles().begin());
}
