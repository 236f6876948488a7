/*
 * Plays the host's side of the handle and descriptor callbacks for tests. NewHandle, OpenReader
 * and OpenWriter are given no pointer to their fake, so they reach it through the file-scope
 * handles and scripting, which the constructors set; a fake must therefore be alive while its
 * callbacks can run. An opened reader or writer is the FakeScripting object itself behind a cast,
 * from which the later calls recover it. Keys to play go out in order through GetKey and
 * GetInteger, while keys asked for, values written and closes counted gather in the same object
 * for the test to inspect.
 */
#include "FakeHostSuites.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

FakeHandleSuite* handles = nullptr;
FakeScripting* scripting = nullptr;
char recordedData[16];
// Serves as the default recorded descriptor. It is static and never enters live, so DisposeHandle
// notes it without freeing it.
char* recordedMaster = recordedData;

// data must stay the first member: a Handle is its address, and GetSize and free use that same
// address as the Block's.
struct Block {
  char* data;
  int32 size;
};

Handle PSAPI NewHandle(int32 size) {
  Handle spare = handles->spare;
  handles->spare = nullptr;
  if (spare != nullptr) return spare;
  return handles->failNew ? nullptr : handles->Make(size);
}

void PSAPI DisposeHandle(Handle h) {
  handles->disposed.push_back(h);
  // A handle that is not in live, such as an adopted one or one already disposed of, is only
  // recorded. A second dispose thus shows as a second entry in disposed instead of freeing twice.
  if (handles->live.erase(h) == 0) return;
  std::free(*h);
  std::free(h);
}

int32 PSAPI GetSize(Handle h) { return reinterpret_cast<Block*>(h)->size; }
OSErr PSAPI SetSize(Handle, int32) { return memFullErr; }

Ptr PSAPI Lock(Handle h, Boolean) {
  ++handles->locks;
  return handles->failLock ? nullptr : *h;
}

void PSAPI Unlock(Handle) { ++handles->unlocks; }

PIReadDescriptor PSAPI OpenReader(Handle descriptor, DescriptorKeyID* keys) {
  scripting->openedDescriptor = descriptor;
  // The key list ends at a zero key, and a null list adds nothing.
  for (; keys != nullptr && *keys != 0; ++keys) scripting->keyList.push_back(*keys);
  return scripting->failOpenReader ? nullptr : reinterpret_cast<PIReadDescriptor>(scripting);
}

FakeScripting* Of(PIReadDescriptor reader) { return reinterpret_cast<FakeScripting*>(reader); }

// Like a real host, every key moves the reader on; getIntegerProc reads the
// value of the key last returned.
Boolean PSAPI GetKey(PIReadDescriptor reader, DescriptorKeyID* key, DescriptorTypeID* type, int32* flags) {
  FakeScripting* s = Of(reader);
  if (s->nextKey >= s->played.size()) return false;
  *key = s->played[s->nextKey++].first;
  *type = typeInteger;
  *flags = 0;
  return true;
}

OSErr PSAPI GetInteger(PIReadDescriptor reader, int32* value) {
  FakeScripting* s = Of(reader);
  // nextKey is already past the key last returned, hence the index nextKey - 1; at 0 no key has
  // been returned yet.
  if (s->nextKey == 0 || s->failGetInteger) return errMissingParameter;
  *value = s->played[s->nextKey - 1].second;
  s->amountRead = s->amountRead || s->played[s->nextKey - 1].first == FourCharCode("Amnt");
  return noErr;
}

OSErr PSAPI CloseReader(PIReadDescriptor reader) {
  FakeScripting* s = Of(reader);
  ++s->readerCloses;
  // A set error wins over the check for "Amnt", the one key whose reading decides the result.
  if (s->closeReaderError != 0) return s->closeReaderError;
  return s->amountRead ? noErr : errMissingParameter;
}

PIWriteDescriptor PSAPI OpenWriter() {
  return scripting->failOpenWriter ? nullptr : reinterpret_cast<PIWriteDescriptor>(scripting);
}

OSErr PSAPI PutInteger(PIWriteDescriptor writer, DescriptorKeyID key, int32 value) {
  reinterpret_cast<FakeScripting*>(writer)->written.emplace_back(key, value);
  return noErr;
}

OSErr PSAPI CloseWriter(PIWriteDescriptor writer, Handle* made) {
  auto* s = reinterpret_cast<FakeScripting*>(writer);
  ++s->writerCloses;
  *made = s->recorded;
  return noErr;
}

OSErr PSAPI Other() { return errMissingParameter; }

}  // namespace

FakeHandleSuite::FakeHandleSuite() {
  handles = this;
  procs = HandleProcs{1, 8, NewHandle, DisposeHandle, GetSize, SetSize, Lock, Unlock, nullptr, DisposeHandle};
}

FakeHandleSuite::~FakeHandleSuite() {
  for (Handle h : live) {
    std::free(*h);
    std::free(h);
  }
  for (void* block : adopted) std::free(block);
  handles = nullptr;
}

Handle FakeHandleSuite::Make(int32 size) {
  auto* block = static_cast<Block*>(std::calloc(1, sizeof(Block)));
  // At least one byte is allocated, so size 0 still gives a non-null data pointer while GetSize
  // reports 0.
  char* data = static_cast<char*>(std::calloc(1, size_t(std::max(size, 1))));
  // As a host's newProc when memory runs out.
  if (block == nullptr || data == nullptr) {
    std::free(block);
    std::free(data);
    return nullptr;
  }
  block->data = data;
  block->size = size;
  live.insert(&block->data);
  return &block->data;
}

Handle FakeHandleSuite::Adopt(char* data, int32 size) {
  auto* block = static_cast<Block*>(std::calloc(1, sizeof(Block)));
  block->data = data;
  block->size = size;
  // Kept out of live, so that neither DisposeHandle nor the destructor frees the test's data; only
  // the Block is freed, with the suite.
  adopted.push_back(block);
  return &block->data;
}

// The former fake is kept and put back by the destructor, so nested fakes must end in reverse
// order.
FakeScripting::FakeScripting() : recorded(&recordedMaster), previous(scripting) {
  scripting = this;
  read.numReadDescriptorProcs = 18;
  // The procs are filled as a run of pointers starting at the first one. Every slot gets Other
  // first, then the supported ones are replaced, so the order of these steps matters.
  void** readProcs = reinterpret_cast<void**>(&read.openReadDescriptorProc);
  for (int i = 0; i < 18; ++i) readProcs[i] = reinterpret_cast<void*>(&Other);
  read.openReadDescriptorProc = OpenReader;
  read.closeReadDescriptorProc = CloseReader;
  read.getKeyProc = GetKey;
  read.getIntegerProc = GetInteger;
  write.numWriteDescriptorProcs = 16;
  void** writeProcs = reinterpret_cast<void**>(&write.openWriteDescriptorProc);
  for (int i = 0; i < 16; ++i) writeProcs[i] = reinterpret_cast<void*>(&Other);
  write.openWriteDescriptorProc = OpenWriter;
  write.closeWriteDescriptorProc = CloseWriter;
  write.putIntegerProc = PutInteger;
  record.readDescriptorProcs = &read;
  record.writeDescriptorProcs = &write;
}

FakeScripting::~FakeScripting() { scripting = previous; }

bool HasOtofSignature(Handle handle) {
  return handle != nullptr && std::memcmp(reinterpret_cast<char*>(handle) + OtofOffset, "OTOF", 4) == 0;
}

Handle MakeTwoLevelHandleByHand(int32 size) {
  // Both blocks are left locked, which keeps the two addresses fixed although the memory is
  // moveable. No suite tracks them.
  auto* master =
      static_cast<char**>(GlobalLock(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, MasterRecordSize)));
  *master = static_cast<char*>(GlobalLock(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size_t(size))));
  std::memcpy(reinterpret_cast<char*>(master) + OtofOffset, "OTOF", 4);
  return master;
}

bool GlobalBlockAlive(const void* address) {
  HGLOBAL block = GlobalHandle(address);
  return block != nullptr && GlobalFlags(block) != GMEM_INVALID_HANDLE;
}
