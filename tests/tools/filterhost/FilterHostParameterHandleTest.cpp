// filterhost's disposal of the parameter handle the plug-in leaves: the
// documented two-level format (a locked global master block holding the
// data address and "OTOF", and a locked global data block) is freed whole,
// the host's own handles go back to its suite, and anything else is left.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>

#include "HostHandleSuite.h"
#include "ParameterHandle.h"

namespace {

HGLOBAL LockedBlock(SIZE_T size, void*& address) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  address = GlobalLock(block);
  return block;
}

struct TwoLevel {
  HGLOBAL master, data;
  Handle handle;
};

// A handle laid out as the plug-in makes its own.
TwoLevel MakeTwoLevel(const char signature[4]) {
  TwoLevel made{};
  void* master = nullptr;
  void* data = nullptr;
  made.master = LockedBlock(sizeof(void*) + 4, master);
  made.data = LockedBlock(16, data);
  *static_cast<void**>(master) = data;
  std::memcpy(static_cast<char*>(master) + sizeof(void*), signature, 4);
  made.handle = static_cast<Handle>(master);
  return made;
}

bool Freed(HGLOBAL block) { return GlobalFlags(block) == GMEM_INVALID_HANDLE; }

}  // namespace

TEST(FilterHostParameterHandle, TheTwoLevelFormatIsFreedWhole) {
  TwoLevel handle = MakeTwoLevel("OTOF");
  ASSERT_FALSE(Freed(handle.master));
  EXPECT_TRUE(IsTwoLevelParameterHandle(handle.handle));
  DisposeParameterHandle(handle.handle);
  EXPECT_TRUE(Freed(handle.master));
  EXPECT_TRUE(Freed(handle.data));
}

TEST(FilterHostParameterHandle, OtherShapesAreLeftAlone) {
  TwoLevel unsigned_ = MakeTwoLevel("XXXX");
  EXPECT_FALSE(IsTwoLevelParameterHandle(unsigned_.handle));
  DisposeParameterHandle(unsigned_.handle);
  EXPECT_FALSE(Freed(unsigned_.master));
  EXPECT_FALSE(Freed(unsigned_.data));
  GlobalUnlock(unsigned_.data);
  GlobalFree(unsigned_.data);
  GlobalUnlock(unsigned_.master);
  GlobalFree(unsigned_.master);
  // A master block too short to hold the signature is never read past its end.
  void* address = nullptr;
  HGLOBAL small = LockedBlock(sizeof(void*), address);
  EXPECT_FALSE(IsTwoLevelParameterHandle(static_cast<Handle>(address)));
  DisposeParameterHandle(static_cast<Handle>(address));
  EXPECT_FALSE(Freed(small));
  GlobalUnlock(small);
  GlobalFree(small);
  DisposeParameterHandle(nullptr);
}

TEST(FilterHostParameterHandle, TheHostsOwnHandleGoesBackToItsSuite) {
  Handle handle = NewHostHandle("abc", 3);
  ASSERT_TRUE(IsHostHandle(handle));
  EXPECT_FALSE(IsTwoLevelParameterHandle(handle));
  DisposeParameterHandle(handle);
  EXPECT_FALSE(IsHostHandle(handle));
}
