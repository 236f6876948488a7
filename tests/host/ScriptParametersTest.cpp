// Reading the played brightness and recording it, against a scripting host.
#include <gtest/gtest.h>

#include "FakeHostSuites.h"
#include "host/ScriptParameters.h"

namespace {

constexpr DescriptorKeyID amount = FourCharCode("Amnt");

// Wires one FilterRecord to the fake suites and keeps the parameters in a plain member. The tests
// call ReadScriptParameters or WriteScriptParameters on the instance, then look at the block, the
// result word and what the fakes noted.
class ScriptParameters : public testing::Test {
 protected:
  FakeHandleSuite handles;
  FakeScripting script;
  Parameters block{50};
  // Serves as the master pointer: record.parameters holds its address, so dereferencing the handle
  // once gives the block.
  char* master = reinterpret_cast<char*>(&block);
  FilterRecord record{};
  int16 result = 0;
  InstanceData instance{};
  // Has to stay declared after handles, since members are initialised in declaration order and
  // this one calls Make.
  Handle played = handles.Make(4);

  void SetUp() override {
    record.parameters = &master;
    record.handleProcs = &handles.procs;
    record.descriptorParameters = &script.record;
    script.record.descriptor = played;
    instance.result = &result;
    instance.filterRecord = &record;
    instance.showDialog = 7;  // neither value, so a decision shows
  }
};

}  // namespace

TEST_F(ScriptParameters, APlayedAmountSetsTheBrightnessAndThePlayModeTheDialog) {
  for (int16 playInfo : {plugInDialogDontDisplay, plugInDialogDisplay, plugInDialogSilent}) {
    FakeScripting fresh;
    fresh.played = {{amount, 75}};
    fresh.record.playInfo = playInfo;
    // Reading disposes of the descriptor, so every pass needs a live one of its own.
    fresh.record.descriptor = handles.Make(4);
    record.descriptorParameters = &fresh.record;
    // Reset on each pass, or the 75 left by the previous one would hide a read that did nothing.
    block.brightness = 50;
    ReadScriptParameters(&instance);
    EXPECT_EQ(block.brightness, 75);
    EXPECT_EQ(instance.showDialog, playInfo == plugInDialogDisplay ? 1 : 0) << playInfo;
    EXPECT_EQ(result, 0);
    ASSERT_EQ(fresh.keyList, std::vector<DescriptorKeyID>{amount}) << "the key list ends after Amnt";
  }
}

TEST_F(ScriptParameters, ThePlayedDescriptorIsConsumed) {
  script.played = {{amount, 75}};
  ReadScriptParameters(&instance);
  EXPECT_EQ(script.openedDescriptor, played);
  EXPECT_EQ(script.readerCloses, 1);
  EXPECT_EQ(handles.disposed, std::vector<Handle>{played});
  EXPECT_EQ(script.record.descriptor, nullptr);
}

TEST_F(ScriptParameters, ScriptedValuesKeepTheirLow16BitsAsASignedValue) {
  // Values outside the 16-bit range wrap by 65536: 70000 - 65536 = 4464, and 40000 - 65536 =
  // -25536. Nothing is clamped to a brightness range, so 250 and -5 come through unchanged.
  const std::pair<int32, int16> cases[] = {{250, 250}, {0, 0}, {-5, -5}, {70000, 4464}, {40000, -25536}, {65536 + 75, 75}};
  for (auto [scripted, brightness] : cases) {
    FakeScripting fresh;
    fresh.played = {{amount, scripted}};
    record.descriptorParameters = &fresh.record;
    ReadScriptParameters(&instance);
    EXPECT_EQ(block.brightness, brightness) << scripted;
  }
}

TEST_F(ScriptParameters, OtherKeysAreSkippedAndTheLastAmountWins) {
  // Keys are handled in the order played, so 20 is stored first and 30 then overwrites it; the
  // unknown key between them does not end the loop.
  script.played = {{FourCharCode("Othr"), 9}, {amount, 20}, {FourCharCode("More"), 8}, {amount, 30}};
  ReadScriptParameters(&instance);
  EXPECT_EQ(block.brightness, 30);
}

TEST_F(ScriptParameters, AnAmountTheHostCannotReadKeepsTheBrightness) {
  script.played = {{amount, 75}};
  script.failGetInteger = true;
  block.brightness = 42;
  ReadScriptParameters(&instance);
  EXPECT_EQ(block.brightness, 42) << "no value was read";
  EXPECT_EQ(result, 0);
}

TEST_F(ScriptParameters, ADescriptorWithoutAmountChangesNothingAndReportsNothing) {
  script.played = {{FourCharCode("Othr"), 9}};
  // Differs from the fixture's 50, so falling back to a default would show as well as a stray
  // write.
  block.brightness = 42;
  result = 0;
  ReadScriptParameters(&instance);
  EXPECT_EQ(block.brightness, 42);
  EXPECT_EQ(result, 0) << "errMissingParameter is no error here";
  EXPECT_EQ(script.readerCloses, 1);
}

TEST_F(ScriptParameters, AnotherCloseErrorGoesIntoTheResultWord) {
  script.played = {{amount, 60}};
  // The close comes after the values were read, so its error is reported without undoing the
  // brightness or keeping the descriptor.
  script.closeReaderError = -1;
  ReadScriptParameters(&instance);
  EXPECT_EQ(result, -1);
  EXPECT_EQ(block.brightness, 60);
  EXPECT_EQ(script.record.descriptor, nullptr);
}

TEST_F(ScriptParameters, AReaderThatCannotBeOpenedLeavesTheDescriptor) {
  script.failOpenReader = true;
  script.played = {{amount, 75}};
  // The play mode is still honoured without a reader: the dialog decision depends on playInfo
  // alone, while the descriptor stays in the record, undisposed.
  script.record.playInfo = plugInDialogDisplay;
  ReadScriptParameters(&instance);
  EXPECT_EQ(block.brightness, 50);
  EXPECT_EQ(instance.showDialog, 1);
  EXPECT_EQ(script.record.descriptor, played);
  EXPECT_TRUE(handles.disposed.empty());
}

TEST_F(ScriptParameters, WithoutScriptingNothingIsReadOrDecided) {
  // A read suite reporting this count is treated like a host without scripting, and that also
  // stops the write: neither a reader nor a writer gets closed.
  script.read.numReadDescriptorProcs = 17;
  script.played = {{amount, 75}};
  ReadScriptParameters(&instance);
  WriteScriptParameters(&instance);
  EXPECT_EQ(block.brightness, 50);
  EXPECT_EQ(instance.showDialog, 7);
  EXPECT_EQ(script.readerCloses + script.writerCloses, 0);
  // The second way to lack scripting is no descriptor record at all, which both functions must
  // check before following the pointer.
  record.descriptorParameters = nullptr;
  ReadScriptParameters(&instance);
  WriteScriptParameters(&instance);
  EXPECT_EQ(instance.showDialog, 7);
}

TEST_F(ScriptParameters, FinishRecordsTheBrightnessInANewDescriptor) {
  block.brightness = -3;
  // Starts at another value than the expected plugInDialogOptional, so the change is visible.
  script.record.recordInfo = plugInDialogNone;
  WriteScriptParameters(&instance);
  const std::vector<std::pair<DescriptorKeyID, int32>> expected = {{amount, -3}};
  EXPECT_EQ(script.written, expected);
  EXPECT_EQ(handles.disposed, std::vector<Handle>{played}) << "the stale descriptor goes first";
  EXPECT_EQ(script.record.descriptor, script.recorded);
  EXPECT_EQ(script.record.recordInfo, plugInDialogOptional);
  EXPECT_EQ(result, 0);
}

TEST_F(ScriptParameters, AWriterThatCannotBeOpenedRecordsNothing) {
  script.failOpenWriter = true;
  script.record.recordInfo = plugInDialogNone;
  WriteScriptParameters(&instance);
  EXPECT_TRUE(script.written.empty());
  // The old descriptor is given up only once a writer is open, so a failure here leaves the record
  // as the host set it.
  EXPECT_EQ(script.record.descriptor, played);
  EXPECT_EQ(script.record.recordInfo, plugInDialogNone);
}

TEST_F(ScriptParameters, WithoutAHandleSuiteAHostDescriptorIsLeftToTheHost) {
  record.handleProcs = nullptr;
  script.played = {{amount, 75}};
  ReadScriptParameters(&instance);
  EXPECT_EQ(block.brightness, 75);
  // The record lets go of the descriptor even though nothing frees it, so the handle is still live
  // in the fake suite.
  EXPECT_EQ(script.record.descriptor, nullptr);
  EXPECT_EQ(handles.live.count(played), 1u) << "not ours to free";
}

TEST_F(ScriptParameters, WithoutAHandleSuiteOurOwnDescriptorsAreFreed) {
  record.handleProcs = nullptr;
  Handle own = MakeTwoLevelHandleByHand(8);
  // Taken beforehand, because the master pointer cannot be read through the handle once that is
  // freed.
  char* data = *own;
  script.record.descriptor = own;
  script.played = {{amount, 75}};
  ReadScriptParameters(&instance);
  EXPECT_FALSE(GlobalBlockAlive(data));
  EXPECT_EQ(script.record.descriptor, nullptr);
}
