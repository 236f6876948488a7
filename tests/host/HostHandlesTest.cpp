// The plug-in's own handles and the layer that picks them or the host's.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>

#include "FakeHostSuites.h"
#include "host/HostHandles.h"

// Both levels are global blocks, so GlobalHandle maps each address back to its block and
// GlobalSize tells its room. GlobalAlloc may round a size up, hence at least 100 bytes and not
// exactly 100.
TEST(TwoLevelHandle, IsAZeroFilledBlockBehindAnOtofMasterRecord) {
  Handle handle = NewTwoLevelHandle(100);
  ASSERT_NE(handle, nullptr);
  EXPECT_TRUE(HasOtofSignature(handle));
  EXPECT_GE(GlobalSize(GlobalHandle(handle)), MasterRecordSize);
  ASSERT_NE(*handle, nullptr);
  for (int i = 0; i < 100; ++i) ASSERT_EQ((*handle)[i], 0);
  EXPECT_GE(GlobalSize(GlobalHandle(*handle)), 100u);
  EXPECT_TRUE(IsTwoLevelHandle(handle));
  // The data address is copied first, because *handle can no longer be read once the master record
  // is freed.
  char* data = *handle;
  DisposeTwoLevelHandle(handle);
  EXPECT_FALSE(GlobalBlockAlive(data));
}

TEST(TwoLevelHandle, ANullHandleIsToleratedEverywhere) {
  DisposeTwoLevelHandle(nullptr);
  EXPECT_FALSE(IsTwoLevelHandle(nullptr));
  FakeHandleSuite suite;
  EXPECT_EQ(HostLockHandle(nullptr, nullptr), nullptr);
  EXPECT_EQ(HostLockHandle(&suite.procs, nullptr), nullptr);
  HostUnlockHandle(&suite.procs, nullptr);
  HostDisposeHandle(&suite.procs, nullptr);
  HostDisposeHandle(nullptr, nullptr);
  // Zero counts show that a null handle is turned away before any proc of the suite is called.
  EXPECT_EQ(suite.locks, 0);
  EXPECT_EQ(suite.unlocks, 0);
  EXPECT_TRUE(suite.disposed.empty());
}

TEST(TwoLevelHandle, HandlesOfAnyOtherShapeAreNeverFreed) {
  // A global block that looks like a master record but lacks the signature.
  auto* lookalike =
      static_cast<char**>(GlobalLock(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, MasterRecordSize)));
  char payload[4] = {1, 2, 3, 4};
  *lookalike = payload;
  // The block has a master record's size and a readable data pointer, so these four bytes are what
  // must make the disposal refuse it.
  std::memcpy(reinterpret_cast<char*>(lookalike) + OtofOffset, "HOST", 4);
  DisposeTwoLevelHandle(lookalike);
  EXPECT_TRUE(GlobalBlockAlive(lookalike));
  EXPECT_EQ(*lookalike, payload);
  // The host's own handles, on its heap and even on the stack.
  FakeHandleSuite suite;
  Handle hostHandle = suite.Make(16);
  DisposeTwoLevelHandle(hostHandle);
  EXPECT_EQ(suite.live.count(hostHandle), 1u);
  char* stackMaster = payload;
  DisposeTwoLevelHandle(&stackMaster);
  EXPECT_EQ(stackMaster, payload);
  GlobalFree(GlobalHandle(lookalike));
}

// Disposal goes by the format and not by the maker: a handle that NewTwoLevelHandle did not make
// is still freed, data block and master record alike.
TEST(TwoLevelHandle, ATwoLevelHandleMadeByHandIsFreedWithBothBlocks) {
  Handle handle = MakeTwoLevelHandleByHand(8);
  char* data = *handle;
  ASSERT_TRUE(IsTwoLevelHandle(handle));
  DisposeTwoLevelHandle(handle);
  EXPECT_FALSE(GlobalBlockAlive(data));
  EXPECT_FALSE(GlobalBlockAlive(handle));
}

TEST(HostHandles, AUsableSuiteIsUsedForEveryOperation) {
  FakeHandleSuite suite;
  Handle handle = HostNewHandle(&suite.procs, 24);
  ASSERT_EQ(suite.live.count(handle), 1u);
  EXPECT_EQ(HostLockHandle(&suite.procs, handle), *handle);
  HostUnlockHandle(&suite.procs, handle);
  EXPECT_EQ(suite.locks, 1);
  EXPECT_EQ(suite.unlocks, 1);
  HostDisposeHandle(&suite.procs, handle);
  EXPECT_EQ(suite.live.count(handle), 0u);
}

TEST(HostHandles, WithoutAUsableSuiteTheyAreTheirOwn) {
  FakeHandleSuite suite;
  // Just the count is lowered and the procs stay in place, so the count alone must rule the suite
  // out.
  suite.procs.numHandleProcs = 6;  // too old to be used
  Handle handle = HostNewHandle(&suite.procs, 24);
  ASSERT_NE(handle, nullptr);
  EXPECT_TRUE(IsTwoLevelHandle(handle));
  EXPECT_TRUE(suite.live.empty());
  EXPECT_EQ(HostLockHandle(&suite.procs, handle), *handle);
  HostUnlockHandle(&suite.procs, handle);
  EXPECT_EQ(suite.locks + suite.unlocks, 0);
  char* data = *handle;
  // Disposal picks its way anew from the suite it is given; with none at all, the plug-in's own
  // format is still recognised and freed.
  HostDisposeHandle(nullptr, handle);
  EXPECT_FALSE(GlobalBlockAlive(data));
  EXPECT_TRUE(suite.disposed.empty());
}

TEST(HostHandles, ASuiteWithoutLockProcGivesAFailedLock) {
  FakeHandleSuite suite;
  // The suite still counts as usable, so the lock yields null and does not fall back to *handle as
  // it does with an unusable suite.
  suite.procs.lockProc = nullptr;
  Handle handle = suite.Make(4);
  EXPECT_EQ(HostLockHandle(&suite.procs, handle), nullptr);
}
