#include "host/OwnBlocks.h"

namespace {

// Hosts give a plug-in one data slot, and keep one parameter handle and a
// descriptor or two of it at a time; the rest is room for hosts that free
// our handles themselves and ask for new ones.
constexpr int capacity = 32;

struct OwnTable {
  const void* entries[capacity];
  int next;
};

OwnTable tables[2];

OwnTable& TableOf(OwnKind kind) { return tables[kind == OwnKind::Instance ? 0 : 1]; }

}  // namespace

void RememberOwnBlock(OwnKind kind, const void* address) {
  if (address == nullptr || IsOwnBlock(kind, address)) return;
  OwnTable& table = TableOf(kind);
  for (const void*& entry : table.entries) {
    if (entry == nullptr) {
      entry = address;
      return;
    }
  }
  table.entries[table.next] = address;
  table.next = (table.next + 1) % capacity;
}

void ForgetOwnBlock(OwnKind kind, const void* address) {
  if (address == nullptr) return;
  for (const void*& entry : TableOf(kind).entries)
    if (entry == address) entry = nullptr;
}

bool IsOwnBlock(OwnKind kind, const void* address) {
  if (address == nullptr) return false;
  for (const void* entry : TableOf(kind).entries)
    if (entry == address) return true;
  return false;
}
