// What the plug-in makes of whatever a host hands back as the parameter
// handle: the Windows hosts' global handles, the kept bytes of one of our
// master records, blocks whose size no service tells, handles that lead
// nowhere. Memory that must not be read lies against a no-access page.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>

#include "FakeHostSuites.h"
#include "GuardedBuffer.h"
#include "host/HostHandles.h"
#include "host/ParameterBlock.h"

namespace {

class ParameterHandle : public ::testing::Test {
 protected:
  void SetUp() override {
    instance.filterRecord = &record;
    instance.result = &result;
  }

  // A movable global block holding bytes, as Windows hosts keep handles.
  static HGLOBAL MovableHolding(const void* bytes, size_t size) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(GlobalLock(block), bytes, size);
    GlobalUnlock(block);
    return block;
  }

  // The bytes of a master record of ours whose data address leads into a
  // no-access page: what a host that keeps handles as bytes hands back.
  void KeptMasterBytes(char* bytes) {
    std::memset(bytes, 0, MasterRecordSize);
    char* stale = reinterpret_cast<char*>(guard.data());
    std::memcpy(bytes, &stale, sizeof stale);
    std::memcpy(bytes + OtofOffset, "OTOF", 4);
  }

  // A new block with the default brightness took the place of `was`.
  void ExpectNewDefaultBlock(Handle was) {
    EXPECT_FALSE(ParameterBlockUsable(record));
    MakeParameterBlock(&instance);
    EXPECT_EQ(result, noErr);
    ASSERT_NE(record.parameters, nullptr);
    EXPECT_NE(record.parameters, was);
    EXPECT_TRUE(IsOwnTwoLevelHandle(record.parameters));
    EXPECT_EQ(ParametersOf(&record)->brightness, DefaultBrightness);
    DisposeTwoLevelHandle(record.parameters);
  }

  FilterRecord record{};
  InstanceData instance{};
  int16 result = noErr;
  GuardedBuffer guard{0, GuardSide::After};
};

TEST_F(ParameterHandle, AMovableGlobalBlockIsReadAsWindowsHostsKeepHandles) {
  const int16 kept = 77;
  HGLOBAL block = MovableHolding(&kept, sizeof kept);
  record.parameters = reinterpret_cast<Handle>(block);
  EXPECT_TRUE(ParameterBlockUsable(record));
  MakeParameterBlock(&instance);
  EXPECT_EQ(record.parameters, reinterpret_cast<Handle>(block));
  EXPECT_EQ(ParametersOf(&record)->brightness, 77);
  GlobalFree(block);
}

TEST_F(ParameterHandle, TheKeptBytesOfAMasterRecordCountAsNone) {
  char bytes[16];
  KeptMasterBytes(bytes);
  struct Kept {
    const char* how;
    UINT flags;
    bool asHandle;  // the HGLOBAL itself, or its locked address
  };
  const Kept ways[] = {{"a movable block's handle", GMEM_MOVEABLE, true},
                       {"a movable block's address", GMEM_MOVEABLE, false},
                       {"fixed memory", GMEM_FIXED, false}};
  for (const Kept& way : ways) {
    SCOPED_TRACE(way.how);
    HGLOBAL block = GlobalAlloc(way.flags, MasterRecordSize);
    void* address = GlobalLock(block);
    std::memcpy(address, bytes, MasterRecordSize);
    record.parameters = static_cast<Handle>(way.asHandle ? block : address);
    if (way.asHandle) GlobalUnlock(block);
    ExpectNewDefaultBlock(static_cast<Handle>(way.asHandle ? block : address));
    EXPECT_EQ(GlobalSize(block), MasterRecordSize) << "the host's block is left to the host";
    EXPECT_EQ(std::memcmp(GlobalLock(block), bytes, MasterRecordSize), 0);
    GlobalUnlock(block);
    GlobalFree(block);
  }
}

TEST_F(ParameterHandle, BlocksWhoseSizeNoServiceTellsAreReadOnlyAsFarAsTheyAreThere) {
  GuardedBuffer oneByte(1, GuardSide::After);
  GuardedBuffer twoBytes(2, GuardSide::After);
  char* one = reinterpret_cast<char*>(oneByte.data());
  char* two = reinterpret_cast<char*>(twoBytes.data());
  std::memcpy(two, "\x21\x00", 2);
  struct Case {
    const char* what;
    Handle handle;
    bool usable;
  };
  FakeHandleSuite shortSuite;
  shortSuite.procs.numHandleProcs = 2;  // counts no getSizeProc
  const HandleProcs* suites[] = {nullptr, &shortSuite.procs};
  for (const HandleProcs* suite : suites) {
    const Case cases[] = {
        {"a one-byte block", &one, false},
        {"a two-byte block", &two, true},
        {"a master pointer in a no-access page", reinterpret_cast<Handle>(guard.data()), false},
        {"a master pointer where nothing is", reinterpret_cast<Handle>(uintptr_t(0x5355000C)), false},
        {"a handle near null", reinterpret_cast<Handle>(uintptr_t(0x14)), false},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (suite ? ", a suite without getSizeProc" : ", no suite"));
      record.handleProcs = const_cast<HandleProcs*>(suite);
      record.parameters = c.handle;
      if (c.usable) {
        EXPECT_TRUE(ParameterBlockUsable(record));
        MakeParameterBlock(&instance);
        EXPECT_EQ(record.parameters, c.handle);
        EXPECT_EQ(ParametersOf(&record)->brightness, 0x21);
      } else {
        ExpectNewDefaultBlock(c.handle);
      }
    }
  }
  EXPECT_TRUE(oneByte.SlackIntact());
  EXPECT_EQ(one[0], 0) << "nothing is written into a block that cannot hold a brightness";
}

TEST_F(ParameterHandle, AUsableSuiteMakesTheBlock) {
  FakeHandleSuite suite;
  record.handleProcs = &suite.procs;
  MakeParameterBlock(&instance);
  EXPECT_EQ(result, noErr);
  ASSERT_EQ(suite.live.count(record.parameters), 1u);
  EXPECT_EQ(ParametersOf(&record)->brightness, DefaultBrightness);
  EXPECT_TRUE(ParameterBlockUsable(record)) << "its size is the suite's to tell";
  // A suite that makes nothing leaves the plug-in's own format.
  record.parameters = nullptr;
  suite.failNew = true;
  MakeParameterBlock(&instance);
  EXPECT_EQ(result, noErr);
  EXPECT_TRUE(IsOwnTwoLevelHandle(record.parameters));
  EXPECT_EQ(ParametersOf(&record)->brightness, DefaultBrightness);
  DisposeTwoLevelHandle(record.parameters);
}

TEST_F(ParameterHandle, OnlyHandlesOfThisLoadAreItsOwn) {
  Handle made = NewTwoLevelHandle(2);
  EXPECT_TRUE(IsOwnTwoLevelHandle(made));
  Handle byHand = MakeTwoLevelHandleByHand(2);
  EXPECT_TRUE(IsTwoLevelHandle(byHand));
  EXPECT_FALSE(IsOwnTwoLevelHandle(byHand)) << "the host's, in our format";
  // Still read: our format's data is a block that the system vouches for.
  record.parameters = byHand;
  EXPECT_TRUE(ParameterBlockUsable(record));
  DisposeTwoLevelHandle(made);
  EXPECT_FALSE(IsOwnTwoLevelHandle(made));
  DisposeTwoLevelHandle(byHand);
}

}  // namespace
