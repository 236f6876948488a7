/*
 * Implements the suite procedures the plug-in may call, on top of one set of live host handles.
 * Making or wrapping a handle enters it in the set and disposing takes it out, so a foreign or
 * stale handle is told by its address alone. Prepare fills the tables for a case and must run
 * before the plug-in is called; ReleaseAll empties the set afterwards.
 */
#include "HostileSuites.h"

#include <cstdlib>
#include <set>

namespace {

// A host handle: the master pointer, then what getSizeProc reports.
struct HostBlock {
  // Must stay the first member: a Handle is this field's address, and Of casts it back to the
  // whole block.
  char* data;
  int32 size;
  bool owned;
};

std::set<HostBlock*>& Live() {
  static std::set<HostBlock*> live;
  return live;
}

// Only the pointer is kept, so the case must outlive the plug-in's calls to GetInteger.
const HostileCase* playing = nullptr;
// Its address also serves as the token for readers and writers. There is one count for all
// readers, and opening one starts it again.
int keysGiven = 0;

HostBlock* Of(Handle h) { return reinterpret_cast<HostBlock*>(h); }

Handle PSAPI NewHandle(int32 size) {
  // A size of 0 still gets one byte, so the data pointer is not null while the reported size stays
  // 0.
  if (size < 0 || size > (1 << 24)) return nullptr;
  auto* block = static_cast<HostBlock*>(std::calloc(1, sizeof(HostBlock)));
  block->data = static_cast<char*>(std::calloc(1, size_t(size > 0 ? size : 1)));
  block->size = size;
  block->owned = true;
  Live().insert(block);
  return &block->data;
}

void PSAPI DisposeHandle(Handle h) {
  HostBlock* block = Of(h);
  // The set is asked before the block is touched, so disposing a handle twice does nothing the
  // second time.
  if (h == nullptr || Live().erase(block) == 0) return;
  if (block->owned) std::free(block->data);
  std::free(block);
}

int32 PSAPI GetSize(Handle h) { return Live().count(Of(h)) != 0 ? Of(h)->size : 0; }
OSErr PSAPI SetSize(Handle, int32) { return memFullErr; }
Ptr PSAPI Lock(Handle h, Boolean) { return Live().count(Of(h)) != 0 ? Of(h)->data : nullptr; }
void PSAPI Unlock(Handle) {}

PIReadDescriptor PSAPI OpenReader(Handle, DescriptorKeyID*) {
  keysGiven = 0;
  return reinterpret_cast<PIReadDescriptor>(&keysGiven);
}
OSErr PSAPI CloseReader(PIReadDescriptor) { return noErr; }
Boolean PSAPI GetKey(PIReadDescriptor, DescriptorKeyID* key, DescriptorTypeID* type, int32* flags) {
  if (keysGiven++ > 0) return false;
  *key = FourCharCode("Amnt");
  *type = typeInteger;
  *flags = 0;
  return true;
}
OSErr PSAPI GetInteger(PIReadDescriptor, int32* value) {
  *value = playing->played;
  return noErr;
}
OSErr PSAPI Other() { return errMissingParameter; }

PIWriteDescriptor PSAPI OpenWriter() { return reinterpret_cast<PIWriteDescriptor>(&keysGiven); }
OSErr PSAPI PutInteger(PIWriteDescriptor, DescriptorKeyID, int32) { return noErr; }
OSErr PSAPI CloseWriter(PIWriteDescriptor, Handle* made) {
  *made = NewHandle(8);
  return noErr;
}

template <typename Table>
void FillWith(Table& procs, void* first, int count) {
  // Takes the procedures from `first` on as an array of pointers, so `count` must not exceed the
  // pointers that follow. Prepare then puts the real procedures over some of these.
  void** slots = reinterpret_cast<void**>(first);
  for (int i = 0; i < count; ++i) slots[i] = reinterpret_cast<void*>(&Other);
  (void)procs;
}

// Of 18 procedures, Old counts 17 and Short 6; the other kinds count all of them.
int16 CountFor(Suite suite, int16 full) {
  return suite == Suite::Old ? int16(full - 1) : suite == Suite::Short ? int16(full / 3) : full;
}

}  // namespace

bool HandleSuiteComplete(Suite suite) { return suite == Suite::Full || suite == Suite::Old; }

void HostileSuites::Prepare(const HostileCase& c) {
  playing = &c;
  handleProcs = HandleProcs{c.handles == Suite::WrongVersion ? int16(2) : int16(1),
                            CountFor(c.handles, 8), NewHandle, DisposeHandle, GetSize, SetSize,
                            Lock, Unlock, nullptr, c.handles == Suite::Full ? DisposeHandle : nullptr};
  if (c.handles == Suite::Short) handleProcs.getSizeProc = nullptr;
  read = ReadDescriptorProcs{};
  FillWith(read, &read.openReadDescriptorProc, 18);
  read.readDescriptorProcsVersion = c.descriptors == Suite::WrongVersion ? 1 : 0;
  read.numReadDescriptorProcs = CountFor(c.descriptors, 18);
  read.openReadDescriptorProc = OpenReader;
  read.closeReadDescriptorProc = CloseReader;
  read.getKeyProc = c.nullReaders ? nullptr : GetKey;
  read.getIntegerProc = c.nullReaders ? nullptr : GetInteger;
  write = WriteDescriptorProcs{};
  FillWith(write, &write.openWriteDescriptorProc, 16);
  write.numWriteDescriptorProcs = CountFor(c.descriptors, 16);
  write.openWriteDescriptorProc = c.nullReaders ? nullptr : OpenWriter;
  write.closeWriteDescriptorProc = CloseWriter;
  write.putIntegerProc = c.nullReaders ? nullptr : PutInteger;
  descriptor = PIDescriptorParameters{};
  descriptor.playInfo = c.playInfo;
  descriptor.descriptor = NewHandle(16);
  descriptor.readDescriptorProcs = &read;
  descriptor.writeDescriptorProcs = &write;
}

// `data` may be null, as for a purged block: the handle itself is then valid but its master
// pointer is null.
Handle HostileSuites::Wrap(char* data, int32 size) {
  auto* block = static_cast<HostBlock*>(std::calloc(1, sizeof(HostBlock)));
  block->data = data;
  block->size = size;
  block->owned = false;
  Live().insert(block);
  return &block->data;
}

bool HostileSuites::Holds(Handle handle) const { return handle != nullptr && Live().count(Of(handle)) != 0; }

// Each disposal erases its entry, so the loop asks for the first one anew and ends with the set
// empty.
void HostileSuites::ReleaseAll() {
  while (!Live().empty()) DisposeHandle(&(*Live().begin())->data);
}
