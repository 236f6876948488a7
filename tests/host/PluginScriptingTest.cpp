// The brightness played and recorded through the DLL's export.
#include <windows.h>

#include <string>

#include "FakeHostSuites.h"
#include "GuardedBuffer.h"
#include "PluginHarness.h"
#include "RenderReference.h"

namespace {

constexpr DescriptorKeyID amount = FourCharCode("Amnt");

// Adds a handle suite and scripting to the harness. The test keeps its own copy of the descriptor
// handle in played, because the plug-in clears the record's field once it has used the descriptor.
class PluginScripting : public PluginHarness {
 protected:
  FakeHandleSuite handles;
  FakeScripting script;
  Handle played = nullptr;

  void SetUp() override {
    PluginHarness::SetUp();
    record.handleProcs = &handles.procs;
    record.descriptorParameters = &script.record;
    played = handles.Make(4);
    script.record.descriptor = played;
  }
};

}  // namespace

TEST_F(PluginScripting, APlayedAmountRunsWithoutDialogAtThatBrightness) {
  script.played = {{amount, 75}};
  script.record.playInfo = plugInDialogDontDisplay;
  Call(filterSelectorParameters);  // the host's play mode overrides this
  Call(filterSelectorStart);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Block()->brightness, 75);
  EXPECT_EQ(Instance()->showDialog, 0);
  EXPECT_TRUE(RequestIsFilterRect());
  // The descriptor is disposed of exactly once, and the field is then null, so that no later call
  // frees it again.
  EXPECT_EQ(handles.disposed, std::vector<Handle>{played});
  EXPECT_EQ(script.record.descriptor, nullptr);
}

// No parameters selector comes first: the play mode alone opens the dialog, which must already
// show the played 75 and not the default 50.
TEST_F(PluginScripting, PlayModeDisplayPresetsTheBrightnessForTheDialog) {
  script.played = {{amount, 75}};
  script.record.playInfo = plugInDialogDisplay;
  Call(filterSelectorStart);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Block()->brightness, 75);
  ASSERT_EQ(dialogs.captions.size(), 1u);
  EXPECT_EQ(dialogs.brightness[0], "75");
  EXPECT_EQ(Instance()->showDialog, 0) << "spent by the start that opens the dialog";
}

TEST_F(PluginScripting, ADescriptorWithoutAmountKeepsTheStoredBrightness) {
  Call(filterSelectorParameters);
  // 64 is neither the default nor a played value, so it survives only if the unknown key is passed
  // over and the block is kept.
  const_cast<Parameters*>(Block())->brightness = 64;
  script.played = {{FourCharCode("Othr"), 1}};
  Call(filterSelectorStart);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Block()->brightness, 64);
}

TEST_F(PluginScripting, ACloseErrorIsOverwrittenByTheDialogOrAdvanceState) {
  script.played = {{amount, 75}};
  script.closeReaderError = -1;
  // Either way a later step succeeds and its result replaces the -1: advanceState in the first
  // round, the dialog in the second.
  for (int16 playInfo : {plugInDialogDontDisplay, plugInDialogDisplay}) {
    script.record.playInfo = playInfo;
    // The start before this one used up the descriptor, so each round needs a new handle and the
    // list of keys read from its beginning.
    script.record.descriptor = handles.Make(4);
    script.nextKey = 0;
    int calls = advanceCalls;
    Call(filterSelectorStart);
    EXPECT_EQ(result, 0) << playInfo;
    EXPECT_GT(advanceCalls, calls) << "the start goes on after the error";
    EXPECT_EQ(Block()->brightness, 75);
  }
  EXPECT_EQ(dialogs.captions.size(), 1u);
}

// The played 250 is neither refused nor cut down, and the render that follows has to cope with it.
TEST_F(PluginScripting, AScriptedValueBeyondTheDialogRangeIsKept) {
  script.played = {{amount, 250}};
  Call(filterSelectorStart);
  EXPECT_EQ(Block()->brightness, 250);
  Call(filterSelectorContinue);
  EXPECT_EQ(result, 0);
}

TEST_F(PluginScripting, FinishRecordsTheBrightnessAndAsksForOptionalRecording) {
  script.played = {{amount, 42}};
  // Starts at another value than the expected one, so the change to optional is seen to come from
  // the plug-in.
  script.record.recordInfo = plugInDialogNone;
  for (int16 selector : {filterSelectorPrepare, filterSelectorStart, filterSelectorContinue,
                         filterSelectorFinish})
    Call(selector);
  EXPECT_EQ(result, 0);
  const std::vector<std::pair<DescriptorKeyID, int32>> expected = {{amount, 42}};
  EXPECT_EQ(script.written, expected);
  // The played descriptor was given up at the start, and finish puts the newly written one in the
  // same field.
  EXPECT_EQ(script.record.descriptor, script.recorded);
  EXPECT_EQ(script.record.recordInfo, plugInDialogOptional);
}

// Nothing is played, so the dialog opens with the default 50. The typed 37 must reach both the
// block and the recording.
TEST_F(PluginScripting, ARunWithTheDialogRecordsTheBrightnessChosenThere) {
  script.record.playInfo = plugInDialogDisplay;
  dialogs.typedBrightness = "37";
  for (int16 selector : {filterSelectorPrepare, filterSelectorStart, filterSelectorContinue,
                         filterSelectorFinish})
    Call(selector);
  EXPECT_EQ(result, 0);
  ASSERT_EQ(dialogs.brightness.size(), 1u);
  EXPECT_EQ(dialogs.brightness[0], "50");
  const std::vector<std::pair<DescriptorKeyID, int32>> expected = {{amount, 37}};
  EXPECT_EQ(script.written, expected);
  EXPECT_EQ(script.record.recordInfo, plugInDialogOptional);
}

TEST_F(PluginScripting, WithoutAHandleSuiteOnlyThePluginsOwnDescriptorsAreFreed) {
  record.handleProcs = nullptr;
  script.played = {{amount, 75}};
  Call(filterSelectorStart);
  EXPECT_EQ(Block()->brightness, 75);
  EXPECT_EQ(script.record.descriptor, nullptr);
  EXPECT_EQ(handles.live.count(played), 1u) << "a host handle is left to the host";
  // A handle in the plug-in's own layout, which it can recognise and free without the host's
  // suite.
  Handle own = MakeTwoLevelHandleByHand(4);
  // Saved now, because the master pointer cannot be read through own once the handle has been
  // freed.
  char* ownData = *own;
  script.record.descriptor = own;
  Call(filterSelectorFinish);
  EXPECT_FALSE(GlobalBlockAlive(ownData)) << "freed before the new descriptor comes";
  EXPECT_EQ(script.record.descriptor, script.recorded);
}

namespace {

// A host-held parameter handle that cannot hold the block: its one byte lies
// just before a no-access page, or its master pointer is null (purged).
struct UnusableBlock {
  const char* name;
  bool purged;
  bool throughSuite;  // otherwise a global block, and no handle suite
};

class UnusableParameterBlock : public PluginScripting,
                               public ::testing::WithParamInterface<UnusableBlock> {};

// Both one-byte blocks are made in every case, but the record gets at most one of them. 0x3C is
// 60, so brightness taken from such a block would not be the expected 75, and a write into it
// would change the byte.
TEST_P(UnusableParameterBlock, CountsAsNoneAndThePlayedBrightnessApplies) {
  const UnusableBlock& c = GetParam();
  GuardedBuffer oneByte(1, GuardSide::After);
  ASSERT_TRUE(oneByte.valid());
  oneByte.data()[0] = 0x3C;
  char* globalByte = static_cast<char*>(GlobalLock(GlobalAlloc(GMEM_MOVEABLE, 1)));
  ASSERT_NE(globalByte, nullptr);
  globalByte[0] = 0x3C;
  // For the cases without a suite the handle is the address of this local, whose value is either
  // the global block or null.
  char* master = c.purged ? nullptr : globalByte;
  Handle hostHandle = &master;
  if (c.throughSuite)
    hostHandle = handles.Adopt(c.purged ? nullptr : reinterpret_cast<char*>(oneByte.data()), 1);
  else
    record.handleProcs = nullptr;
  record.parameters = hostHandle;
  script.played = {{amount, 75}};
  Call(filterSelectorStart);
  EXPECT_EQ(result, 0);
  EXPECT_NE(record.parameters, hostHandle) << "a new block in its place";
  ASSERT_NE(Block(), nullptr);
  EXPECT_EQ(Block()->brightness, 75);
  EXPECT_EQ(oneByte.data()[0], 0x3C) << "the host's byte is neither read for nor overwritten";
  EXPECT_EQ(globalByte[0], 0x3C);
  const std::vector<uint8_t> delivered = inBuffer;
  // The render must use the replacement block that start made, hence the reference at 75.
  Call(filterSelectorContinue);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(outBuffer, ReferenceSpectrum(delivered, columns, rows, 1, plugInModeGrayScale, 75));
  // GlobalLock gave a pointer, and GlobalFree needs the handle behind it.
  GlobalFree(GlobalHandle(globalByte));
}

// Two defects, too short and purged, each in a handle from the suite and in one without it.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnusableParameterBlock,
    ::testing::Values(UnusableBlock{"OneByteOfTheSuite", false, true},
                      UnusableBlock{"PurgedOfTheSuite", true, true},
                      UnusableBlock{"OneGlobalByte", false, false},
                      UnusableBlock{"PurgedGlobal", true, false}),
    [](const ::testing::TestParamInfo<UnusableBlock>& info) {
      return std::string(info.param.name);
    });

// Handed over between start and continue, a short block is not read: the
// render runs without one, at the default brightness.
TEST_F(PluginScripting, AShortBlockAtContinueIsNotRead) {
  GuardedBuffer oneByte(1, GuardSide::After);
  ASSERT_TRUE(oneByte.valid());
  // Start runs with a good block of its own; the short one replaces it only afterwards.
  Call(filterSelectorStart);
  ASSERT_EQ(result, 0);
  Handle hostHandle = handles.Adopt(reinterpret_cast<char*>(oneByte.data()), 1);
  record.parameters = hostHandle;
  const std::vector<uint8_t> delivered = inBuffer;
  Call(filterSelectorContinue);
  EXPECT_EQ(result, 0);
  // The short handle must not remain in the record, where a later call would meet it again.
  EXPECT_NE(record.parameters, hostHandle);
  EXPECT_EQ(outBuffer, ReferenceSpectrum(delivered, columns, rows, 1, plugInModeGrayScale, 50));
}

}  // namespace
