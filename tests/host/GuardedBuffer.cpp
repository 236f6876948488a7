/*
 * Places a block of memory directly against a page without access and fills the rest of its pages
 * with a canary. The constructor also enters each buffer in a set, which InAnyGuard searches until
 * the destructor takes it out. The set has no lock, so buffers must not be created or destroyed
 * while another thread uses it.
 */
#include "GuardedBuffer.h"

#include <windows.h>

#include <cstring>
#include <set>

namespace {

std::set<const GuardedBuffer*>& Alive() {
  static std::set<const GuardedBuffer*> alive;
  return alive;
}

}  // namespace

size_t PageSize() {
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return info.dwPageSize;
}

GuardedBuffer::GuardedBuffer(size_t size, GuardSide side) : size_(size) {
  const size_t page = PageSize();
  // Rounded up: with pages of 4096 bytes, 5000 bytes take 2 data pages plus the guard. With
  // GuardSide::After the guard starts at 8192, the data at 3192, and the slack is the 3192 bytes
  // before it.
  const size_t dataPages = (size + page - 1) / page;
  total_ = (dataPages + 1) * page;
  base_ = static_cast<unsigned char*>(
      VirtualAlloc(nullptr, total_, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
  if (base_ == nullptr) return;
  DWORD old = 0;
  if (side == GuardSide::After) {
    guard_ = base_ + dataPages * page;
    data_ = guard_ - size;
    slack_ = base_;
    slackSize_ = size_t(data_ - base_);
  } else {
    guard_ = base_;
    data_ = base_ + page;
    slack_ = data_ + size;
    slackSize_ = dataPages * page - size;
  }
  // Must come before the protection changes when size is 0, and in general fills data pages only,
  // never the guard.
  std::memset(slack_, Canary, slackSize_);
  VirtualProtect(guard_, page, PAGE_NOACCESS, &old);
  Alive().insert(this);
}

GuardedBuffer::~GuardedBuffer() {
  Alive().erase(this);
  if (base_ != nullptr) VirtualFree(base_, 0, MEM_RELEASE);
}

bool InAnyGuard(const void* address) {
  for (const GuardedBuffer* buffer : Alive())
    if (buffer->InGuard(address)) return true;
  return false;
}

bool GuardedBuffer::SlackIntact() const {
  for (size_t i = 0; i < slackSize_; ++i)
    if (slack_[i] != Canary) return false;
  return true;
}

bool GuardedBuffer::InGuard(const void* address) const {
  const auto* at = static_cast<const unsigned char*>(address);
  return guard_ != nullptr && at >= guard_ && at < guard_ + PageSize();
}
