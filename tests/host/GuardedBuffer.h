// Memory as a hostile host hands it out: a block that ends (or starts)
// exactly at a page that nobody may touch, so that the first byte read or
// written past its end (or before its start) faults at once. The slack
// between the block and the far edge of its pages holds a canary, so that a
// write there shows even though it does not fault.
#pragma once

#include <cstddef>
#include <cstdint>

enum class GuardSide { After, Before };

class GuardedBuffer {
 public:
  // size may be 0: data() then points at the guard itself.
  GuardedBuffer(size_t size, GuardSide side);
  ~GuardedBuffer();
  GuardedBuffer(const GuardedBuffer&) = delete;
  GuardedBuffer& operator=(const GuardedBuffer&) = delete;

  unsigned char* data() const { return data_; }
  size_t size() const { return size_; }
  // False when the memory could not be had.
  bool valid() const { return base_ != nullptr; }
  // The canary is still whole in the slack.
  bool SlackIntact() const;
  // Whether address lies in the no-access page.
  bool InGuard(const void* address) const;

  static constexpr unsigned char Canary = 0xC5;

 private:
  unsigned char* base_ = nullptr;  // the whole reservation
  size_t total_ = 0;
  unsigned char* guard_ = nullptr;
  unsigned char* data_ = nullptr;
  size_t size_ = 0;
  unsigned char* slack_ = nullptr;
  size_t slackSize_ = 0;
};

// The system's page size.
size_t PageSize();

// Whether address lies in the guard page of any GuardedBuffer alive now.
bool InAnyGuard(const void* address);
