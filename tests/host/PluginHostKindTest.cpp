// The two hosts with adjustments of their own. These cases run in copies of
// the test program named after the hosts' executables.
#include <cstring>

#include "FakeHostSuites.h"
#include "MemoryExhaustion.h"
#include "PluginHarness.h"

namespace {

// Under any other executable name these tests are skipped. The suite is attached only after the
// base SetUp has filled the record.
class FireworksHost : public PluginHarness {
 protected:
  FakeHandleSuite handles;
  void SetUp() override {
    PluginHarness::SetUp();
    if (ExecutableName() != "Fireworks.exe") GTEST_SKIP() << "runs as Fireworks.exe";
    record.handleProcs = &handles.procs;
  }
  // On this host the slot holds a handle, so the harness's Instance(), which casts the slot
  // itself, would give the wrong address.
  Handle SlotHandle() const { return reinterpret_cast<Handle>(data); }
};

class PremiereHost : public PluginHarness {
 protected:
  void SetUp() override {
    PluginHarness::SetUp();
    if (ExecutableName() != "premiere.exe") GTEST_SKIP() << "runs as premiere.exe";
  }
};

}  // namespace

TEST_F(FireworksHost, TheInstanceLivesInAHostHandleLockedForEachCall) {
  Call(filterSelectorPrepare);
  EXPECT_EQ(result, 0);
  ASSERT_EQ(handles.live.count(SlotHandle()), 1u);
  auto* instance = reinterpret_cast<InstanceData*>(*SlotHandle());
  EXPECT_EQ(instance->filterRecord, &record);
  EXPECT_EQ(instance->result, &result);
  EXPECT_NE(Block(), nullptr);
  for (int16 selector : {filterSelectorStart, filterSelectorContinue, filterSelectorFinish}) {
    Call(selector);
    EXPECT_EQ(result, 0);
  }
  EXPECT_EQ(handles.locks, 4);
  EXPECT_EQ(handles.unlocks, 4);
  // The parameter block is a handle of the suite too, so that a host that
  // keeps handles as bytes keeps the brightness.
  EXPECT_EQ(handles.live.size(), 2u);
  EXPECT_EQ(handles.live.count(record.parameters), 1u);
}

TEST_F(FireworksHost, AHandleInTheSlotThatThisLoadDidNotMakeIsLeftAlone) {
  // Laid out as the suite's handles, at an address that no handle of this
  // process has had.
  char bytes[sizeof(InstanceData)];
  std::memset(bytes, 0x5A, sizeof bytes);
  struct {
    char* data;
    int32 size;
  } block{bytes, int32(sizeof bytes)};
  Handle foreign = &block.data;
  data = reinterpret_cast<intptr_t>(foreign);
  Call(filterSelectorPrepare);
  EXPECT_EQ(result, 0);
  ASSERT_NE(SlotHandle(), foreign);
  EXPECT_EQ(handles.live.count(SlotHandle()), 1u) << "a new handle of the suite";
  EXPECT_EQ(handles.locks, 1) << "only the new handle is locked";
  EXPECT_EQ(handles.unlocks, 1);
  EXPECT_TRUE(handles.disposed.empty());
  for (size_t i = 0; i < sizeof(InstanceData); ++i) ASSERT_EQ((*foreign)[i], 0x5A);
}

// Failure while the instance is being created leaves the slot empty, so that a later call can try
// again. Failure to lock an existing handle must keep it, since it holds the instance's state.
TEST_F(FireworksHost, AHandleThatCannotBeMadeOrLockedReportsOutOfMemory) {
  handles.failNew = true;
  Call(filterSelectorPrepare);
  EXPECT_EQ(result, memFullErr);
  EXPECT_EQ(data, 0);
  handles.failNew = false;
  handles.failLock = true;
  Call(filterSelectorPrepare);
  EXPECT_EQ(result, memFullErr);
  EXPECT_EQ(data, 0);
  EXPECT_TRUE(handles.live.empty()) << "the unlockable handle is disposed of";
  handles.failLock = false;
  Call(filterSelectorPrepare);
  ASSERT_NE(data, 0);
  handles.failLock = true;
  Call(filterSelectorStart);
  EXPECT_EQ(result, memFullErr);
  EXPECT_EQ(handles.live.count(SlotHandle()), 1u) << "an existing handle stays in the slot";
}

// The host's handle comes without allocating and its suite makes no more,
// so only the parameter block fails, in the plug-in's own format too; the
// word is cleared before it is made and nothing clears it after.
TEST_F(FireworksHost, AParameterBlockThatCannotBeMadeAtCreationLeavesOutOfMemory) {
  Handle spare = handles.Make(sizeof(InstanceData));
  handles.spare = spare;
  handles.failNew = true;
  auto* exhaustion = new MemoryExhaustion;
  Call(filterSelectorPrepare);
  delete exhaustion;
  EXPECT_EQ(result, memFullErr);
  EXPECT_EQ(SlotHandle(), spare) << "the instance data is kept all the same";
  EXPECT_EQ(record.parameters, nullptr);
  EXPECT_EQ(handles.locks, handles.unlocks);
  handles.failNew = false;
  Call(filterSelectorPrepare);
  EXPECT_EQ(result, 0) << "an existing instance is not prepared again";
}

TEST_F(FireworksHost, AHostBlockThatArrivesDirtyOpensNoDialogOfItsOwn) {
  Handle dirty = handles.Make(sizeof(InstanceData));
  // Read as it arrives, showDialog would be nonzero and open the dialog. The plug-in has to clear
  // a new block before it uses it.
  std::memset(*dirty, 0x01, sizeof(InstanceData));
  handles.spare = dirty;
  Call(filterSelectorStart);
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(dialogs.captions.empty()) << "no parameters selector asked for it";
  EXPECT_TRUE(RequestIsFilterRect());
}

TEST_F(FireworksHost, WithoutAUsableSuiteTheInstanceLivesInAnOtofHandle) {
  // This version makes the plug-in turn the suite down although its functions are there; the empty
  // live set below shows that it took no handle from it.
  handles.procs.handleProcsVersion = 2;
  Call(filterSelectorPrepare);
  EXPECT_EQ(result, 0);
  Handle handle = SlotHandle();
  ASSERT_NE(handle, nullptr);
  EXPECT_TRUE(HasOtofSignature(handle));
  EXPECT_TRUE(GlobalBlockAlive(handle));
  auto* instance = reinterpret_cast<InstanceData*>(*handle);
  EXPECT_EQ(instance->filterRecord, &record);
  EXPECT_TRUE(handles.live.empty());
  // Later calls must find the instance through the same handle and not make another.
  Call(filterSelectorStart);
  Call(filterSelectorContinue);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(SlotHandle(), handle);
}

// A refused selector still acquires the instance first, so the refusal has to pass through the
// unlock too.
TEST_F(FireworksHost, UnknownSelectorsStillUnlockTheHandle) {
  Call(int16(-1));
  EXPECT_EQ(result, filterBadParameters);
  EXPECT_EQ(handles.locks, handles.unlocks);
}

TEST_F(PremiereHost, WholeSizeFollowsImageSizeAtEveryCallButAbout) {
  AboutRecord about{};
  // About gets a record of another type, so the adjustment must not be applied to it.
  Call(filterSelectorAbout, &about);
  EXPECT_EQ(record.wholeSize.v, 0);
  // Selector 6 is unknown, yet the size is set before it is refused. Each round starts from zero,
  // so a value left by the last one cannot pass.
  for (int16 selector : {int16(6), int16(filterSelectorPrepare), int16(filterSelectorStart)}) {
    record.wholeSize = Point{0, 0};
    Call(selector);
    EXPECT_EQ(record.wholeSize.v, rows) << selector;
    EXPECT_EQ(record.wholeSize.h, columns) << selector;
  }
}
