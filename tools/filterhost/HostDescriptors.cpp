/*
 * Gives the plug-in procedures to read and write scripting descriptors, stored as a plain array of
 * DescriptorItem in a host handle. Reading goes through a heap-allocated Reader with its own copy
 * of the items, writing through a Writer that gathers items until it is closed. The plug-in sees
 * both as opaque tokens, and the matching close call frees them, so a token must not be used
 * afterwards.
 */
#include "HostDescriptors.h"

#include <cstring>
#include <new>
#include <vector>

#include "HostHandleSuite.h"

namespace {

struct Reader {
  std::vector<DescriptorItem> items;
  size_t next = 0;
  std::vector<DescriptorKeyID> wanted;  // the keys the plug-in asked for, not yet read
};

struct Writer {
  std::vector<DescriptorItem> items;
};

// A handle the suite does not hold gives an empty list and is not dereferenced. Bytes at the end
// that do not fill a whole item are ignored.
std::vector<DescriptorItem> ItemsOf(Handle descriptor) {
  std::vector<DescriptorItem> items;
  if (!IsHostHandle(descriptor)) return items;
  size_t count = size_t(HostHandleSize(descriptor)) / sizeof(DescriptorItem);
  items.resize(count);
  if (count > 0) std::memcpy(items.data(), *descriptor, count * sizeof(DescriptorItem));
  return items;
}

// keys is a list ended by 0. It may be null, in which case CloseRead finds nothing missing.
PIReadDescriptor PSAPI OpenRead(Handle descriptor, DescriptorKeyID* keys) {
  if (descriptor == nullptr) return nullptr;
  auto* reader = new (std::nothrow) Reader;
  if (reader == nullptr) return nullptr;
  reader->items = ItemsOf(descriptor);
  for (; keys != nullptr && *keys != 0; ++keys) reader->wanted.push_back(*keys);
  return reinterpret_cast<PIReadDescriptor>(reader);
}

OSErr PSAPI CloseRead(PIReadDescriptor token) {
  auto* reader = reinterpret_cast<Reader*>(token);
  if (reader == nullptr) return noErr;
  // Keys asked for but not read make the close report errMissingParameter; the reader is freed
  // either way.
  OSErr err = reader->wanted.empty() ? noErr : errMissingParameter;
  delete reader;
  return err;
}

// Only looks at the current item. GetInteger is what moves on, so two calls in a row give the same
// key.
Boolean PSAPI GetKey(PIReadDescriptor token, DescriptorKeyID* key, DescriptorTypeID* type,
                     int32* flags) {
  auto* reader = reinterpret_cast<Reader*>(token);
  if (reader == nullptr || reader->next >= reader->items.size()) return false;
  const DescriptorItem& item = reader->items[reader->next];
  *key = item.key;
  *type = item.type;
  *flags = 0;
  return true;
}

OSErr PSAPI GetInteger(PIReadDescriptor token, int32* value) {
  auto* reader = reinterpret_cast<Reader*>(token);
  if (reader == nullptr || reader->next >= reader->items.size()) return errMissingParameter;
  const DescriptorItem& item = reader->items[reader->next++];
  *value = item.value;
  for (auto k = reader->wanted.begin(); k != reader->wanted.end(); ++k) {
    if (*k == item.key) {
      // Erasing invalidates k, so the loop must stop here; a key listed twice loses one entry per
      // value read.
      reader->wanted.erase(k);
      break;
    }
  }
  return noErr;
}

// Every other value type: this host records none, so there is nothing to get.
OSErr PSAPI Unsupported() { return errMissingParameter; }

PIWriteDescriptor PSAPI OpenWrite() {
  return reinterpret_cast<PIWriteDescriptor>(new (std::nothrow) Writer);
}

// The new handle belongs to whoever receives it. A writer without items still makes a live handle,
// of size 0, which DescribeDescriptor reports as empty.
OSErr PSAPI CloseWrite(PIWriteDescriptor token, Handle* made) {
  auto* writer = reinterpret_cast<Writer*>(token);
  if (writer == nullptr) return filterBadParameters;
  int32 size = int32(writer->items.size() * sizeof(DescriptorItem));
  *made = NewHostHandle(writer->items.data(), size);
  delete writer;
  return *made != nullptr ? noErr : memFullErr;
}

OSErr PSAPI PutInteger(PIWriteDescriptor token, DescriptorKeyID key, int32 value) {
  auto* writer = reinterpret_cast<Writer*>(token);
  if (writer == nullptr) return filterBadParameters;
  writer->items.push_back({key, typeInteger, value});
  return noErr;
}

// The high byte comes first: 0x416D6E74 gives "Amnt".
std::string KeyText(uint32 code) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) text += char((code >> shift) & 0xFF);
  return text;
}

}  // namespace

ReadDescriptorProcs* HostReadDescriptorProcs() {
  void* other = reinterpret_cast<void*>(&Unsupported);
  // 18 counts the four working procedures and the fourteen slots that answer errMissingParameter,
  // so it must change with the list.
  static ReadDescriptorProcs procs = {0, 18, OpenRead, CloseRead, GetKey, GetInteger,
                                      other, other, other, other, other, other, other,
                                      other, other, other, other, other, other, other};
  return &procs;
}

WriteDescriptorProcs* HostWriteDescriptorProcs() {
  void* other = reinterpret_cast<void*>(&Unsupported);
  // Three working procedures and thirteen others make up the 16.
  static WriteDescriptorProcs procs = {0, 16, OpenWrite, CloseWrite, PutInteger,
                                       other, other, other, other, other, other, other,
                                       other, other, other, other, other, other};
  return &procs;
}

Handle NewIntegerDescriptor(DescriptorKeyID key, int32 value) {
  DescriptorItem item = {key, typeInteger, value};
  return NewHostHandle(&item, sizeof item);
}

std::string DescribeDescriptor(Handle descriptor) {
  std::vector<DescriptorItem> items = ItemsOf(descriptor);
  if (items.empty()) return "empty";
  std::string text;
  for (const DescriptorItem& item : items) {
    if (!text.empty()) text += ", ";
    text += KeyText(item.key) + " (" + KeyText(item.type) + ") = " + std::to_string(item.value);
  }
  return text;
}
