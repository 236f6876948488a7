// PluginMain through the DLL's export, on a host of no special kind.
#include <windows.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "FakeHostSuites.h"
#include "GuardedBuffer.h"
#include "MemoryExhaustion.h"
#include "DialogCatcher.h"
#include "PluginHarness.h"
#include "RenderReference.h"
#include "host/AlertText.h"

namespace {

class PluginDispatch : public PluginHarness {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so no test here runs under either
  // of these program names and expectations such as an untouched wholeSize are those of an
  // ordinary host.
  void SetUp() override {
    PluginHarness::SetUp();
    ASSERT_NE(ExecutableName(), "Fireworks.exe");
    ASSERT_NE(ExecutableName(), "premiere.exe");
  }
};

}  // namespace

// The about selector gets an AboutRecord where the other selectors get the filter record, so it
// must be handled before anything treats the pointer as a FilterRecord. The supportsPadding flag
// is the marker: it is still true after the about box and false once the prepare call has set up
// the instance.
TEST_F(PluginDispatch, AboutBeforeAnythingLeavesTheSlotAndTheRecordAlone) {
  AboutRecord about{};
  about.platformData = &platform;
  Call(filterSelectorAbout, &about);
  EXPECT_EQ(dialogs.captions.size(), 1u) << "the about box";
  EXPECT_EQ(result, 0);
  EXPECT_EQ(data, 0);
  EXPECT_TRUE(record.supportsPadding);
  Call(filterSelectorPrepare);
  EXPECT_EQ(result, 0);
  ASSERT_NE(data, 0);
  EXPECT_FALSE(record.supportsPadding) << "the next call prepares the instance";
  ASSERT_NE(Block(), nullptr);
  EXPECT_EQ(Block()->brightness, 50);
  EXPECT_EQ(Instance()->result, &result);
  EXPECT_EQ(Instance()->filterRecord, &record);
}

TEST_F(PluginDispatch, UnknownSelectorsReportBadParametersAndDoNothingElse) {
  // The values are 6 and 7, the negative -1 and both ends of int16. Handle and slot are emptied
  // each time, so every selector has to acquire its instance and block afresh.
  for (int16 selector : {int16(6), int16(-1), int16(7), int16(32767), int16(-32768)}) {
    record.parameters = nullptr;
    data = 0;
    record.inRect = Rect{1, 2, 3, 4};
    Call(selector);
    EXPECT_EQ(result, filterBadParameters) << selector;
    EXPECT_NE(data, 0) << "the instance data is acquired first";
    EXPECT_NE(Block(), nullptr);
    // The request rectangle survives, unlike in the failing starts below, which clear it.
    EXPECT_EQ(record.inRect.right, 4);
    EXPECT_EQ(advanceCalls, 0);
  }
}

TEST_F(PluginDispatch, AMissingRecordOrSlotIsRefusedAsBadParameters) {
  for (int16 selector : {filterSelectorParameters, filterSelectorStart, filterSelectorContinue}) {
    // Resetting the word before each call keeps the code left by the previous call from passing
    // for this one's.
    result = unset;
    LoadedPluginMain()(selector, nullptr, &data, &result);
    EXPECT_EQ(result, filterBadParameters) << selector;
    EXPECT_EQ(data, 0);
    result = unset;
    LoadedPluginMain()(selector, &record, nullptr, &result);
    EXPECT_EQ(result, filterBadParameters) << selector;
    EXPECT_EQ(record.parameters, nullptr);
  }
  // Without a result word there is nowhere to report, so nothing is done.
  LoadedPluginMain()(filterSelectorParameters, &record, &data, nullptr);
  LoadedPluginMain()(filterSelectorAbout, nullptr, &data, nullptr);
  EXPECT_EQ(data, 0);
  EXPECT_EQ(record.parameters, nullptr);
  EXPECT_TRUE(dialogs.captions.empty());
}

// A host may keep the slot's value for the module's next load or another
// process (GIMP does): whatever this load did not make is not read, written
// or freed, and a new instance takes the slot.
TEST_F(PluginDispatch, ADataSlotThatThisLoadDidNotFillStartsANewInstance) {
  GuardedBuffer guard(0, GuardSide::After);
  // Twice the size of an instance and filled with one byte value, so that a write anywhere in an
  // instance mistakenly placed here shows up in the check after the loop.
  std::vector<unsigned char> foreign(sizeof(InstanceData) * 2, 0x5A);
  const struct {
    const char* what;
    intptr_t value;
  } slots[] = {
      {"a small number", 0x14},
      {"an address where nothing is", intptr_t(0x5355000C)},
      {"a no-access page", reinterpret_cast<intptr_t>(guard.data())},
      {"a block of the host's", reinterpret_cast<intptr_t>(foreign.data())},
      {"the slot's own address", reinterpret_cast<intptr_t>(&data)},
  };
  for (const auto& slot : slots) {
    SCOPED_TRACE(slot.what);
    data = slot.value;
    // Without this the block made in the previous round would still be there, and the check for a
    // new one would prove nothing.
    record.parameters = nullptr;
    Call(filterSelectorPrepare);
    EXPECT_EQ(result, 0);
    ASSERT_NE(data, slot.value);
    EXPECT_EQ(Instance()->filterRecord, &record);
    ASSERT_NE(Block(), nullptr);
    const intptr_t made = data;
    // The second call finds a slot value that this load did make, so it must keep the instance and
    // not start yet another one.
    Call(filterSelectorStart);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(data, made) << "the instance this load made is used from then on";
  }
  for (unsigned char byte : foreign) ASSERT_EQ(byte, 0x5A);
}

TEST_F(PluginDispatch, ParametersMakeAnOtofBlockAndArmTheDialog) {
  Call(filterSelectorParameters);
  EXPECT_EQ(result, 0);
  ASSERT_NE(Block(), nullptr);
  EXPECT_EQ(Block()->brightness, 50);
  EXPECT_TRUE(HasOtofSignature(record.parameters));
  // The flag stays set until a start selector spends it, which is what makes the next start open
  // the dialog.
  EXPECT_EQ(Instance()->showDialog, 1);
  EXPECT_EQ(Instance()->hasTransparency, 0);
}

// A 64-bit test program runs above 4 GB (tests/support): whatever either
// side holds has an address that a cut to 32 bits would break.
TEST_F(PluginDispatch, InA64BitHostEverythingEitherSideHoldsLiesAboveFourGigabytes) {
  if (sizeof(void*) == 4) GTEST_SKIP() << "a 32-bit process has nothing above 4 GB";
  Call(filterSelectorParameters);
  Call(filterSelectorStart);
  ASSERT_EQ(result, 0);
  ASSERT_NE(record.parameters, nullptr);
  const int onTheStack = 0;
  const struct {
    const char* what;
    const void* address;
  } held[] = {
      {"the record", &record},
      {"the data slot", &data},
      {"the result word", &result},
      {"a local of the test", &onTheStack},
      {"the delivered input", record.inData},
      {"the output buffer", record.outData},
      {"the plug-in's code", reinterpret_cast<const void*>(LoadedPluginMain())},
      {"the plug-in's instance data", Instance()},
      {"the plug-in's parameter handle", record.parameters},
      {"the plug-in's parameter block", *record.parameters},
  };
  // Both sides are widened to 64 bits, since the shift by 32 would be undefined on a 32-bit
  // uintptr_t, and this line is compiled for 32-bit programs too.
  for (const auto& h : held) EXPECT_GE(uint64_t(uintptr_t(h.address)), uint64_t(1) << 32) << h.what;
}

TEST_F(PluginDispatch, PrepareAsksForNoBufferMemory) {
  Call(filterSelectorPrepare);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(record.bufferSpace, 0);
  EXPECT_EQ(record.maxSpace, 0);
}

// The slot is not reset between cases, so one instance serves them all and the flag must be worked
// out anew at each call: it goes 1, 1, 0, 0, 0. Two or four planes give 0 even though the host
// reports a transparency mask.
TEST_F(PluginDispatch, TransparencyIsSeenOnOneOrThreeLayerPlanes) {
  const struct { int16 planes, transparency, expected; } cases[] = {
      {1, 1, 1}, {3, 1, 1}, {1, 0, 0}, {2, 1, 0}, {4, 1, 0}};
  for (const auto& c : cases) {
    record.planes = c.planes;
    record.inTransparencyMask = c.transparency;
    Call(filterSelectorParameters);
    EXPECT_EQ(Instance()->hasTransparency, c.expected) << c.planes << " planes";
  }
}

TEST_F(PluginDispatch, AnExistingParameterBlockIsNeverReplaced) {
  // Static: the record outlives this body in the fixture.
  static Parameters hostBlock;
  // A value other than the default 50, so that a block replaced or filled anew would be noticed.
  hostBlock.brightness = 33;
  static char* master;
  master = reinterpret_cast<char*>(&hostBlock);
  // The address of the static pointer serves as a handle: two levels, but no master record and no
  // signature. The plug-in has to use it as it stands.
  record.parameters = &master;
  for (int16 selector : {filterSelectorParameters, filterSelectorPrepare, filterSelectorStart,
                         filterSelectorContinue, filterSelectorFinish}) {
    Call(selector);
    EXPECT_EQ(record.parameters, &master);
    EXPECT_EQ(hostBlock.brightness, 33);
  }
}

TEST_F(PluginDispatch, StartWithoutParametersRequestsTheFilterRectDirectly) {
  record.filterRect = Rect{1, 2, 5, 9};
  Call(filterSelectorStart);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(advanceCalls, 1);
  EXPECT_TRUE(RequestIsFilterRect());
  EXPECT_EQ(record.inputPadding, 255);
  EXPECT_EQ(record.outputPadding, 255);
  EXPECT_EQ(record.maskPadding, 255);
  // Only the filter rectangle is delivered here, so the work rectangle counts from the buffer's
  // own corner: rows 1 to 5 and columns 2 to 9 become 0 to 4 and 0 to 7.
  const Rect& work = Instance()->workRect;
  EXPECT_EQ(work.top, 0);
  EXPECT_EQ(work.left, 0);
  EXPECT_EQ(work.bottom, 4);
  EXPECT_EQ(work.right, 7);
  EXPECT_EQ(Instance()->showDialog, 0);
}

TEST_F(PluginDispatch, TheDialogFlagIsSpentByOneStart) {
  Call(filterSelectorParameters);
  Call(filterSelectorStart);
  EXPECT_EQ(Instance()->showDialog, 0);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(dialogs.captions.size(), 1u);
  // No parameters call comes in between, so the flag is still 0 and the caption count must stay at
  // one.
  Call(filterSelectorStart);
  EXPECT_EQ(Instance()->showDialog, 0);
  EXPECT_EQ(dialogs.captions.size(), 1u);
  EXPECT_TRUE(RequestIsFilterRect()) << "a later start runs without dialog";
}

TEST_F(PluginDispatch, AConfirmedDialogRendersTheFilterRectWhereItLies) {
  record.filterRect = Rect{1, 2, 5, 9};
  Call(filterSelectorParameters);
  Call(filterSelectorStart);
  ASSERT_EQ(dialogs.captions.size(), 1u);
  EXPECT_EQ(result, 0);
  // After the dialog the buffers hold the whole image, so the work rectangle keeps its image
  // coordinates. Without a dialog the same filter rectangle gives 0, 0, 4, 7.
  const Rect& work = Instance()->workRect;
  EXPECT_EQ(work.top, 1);
  EXPECT_EQ(work.left, 2);
  EXPECT_EQ(work.bottom, 5);
  EXPECT_EQ(work.right, 9);
  EXPECT_EQ(record.inRect.bottom, rows) << "the whole image stays requested";
  EXPECT_EQ(record.inRect.right, columns);
}

// The dialog leaves the whole image requested; a filter rectangle reaching
// past it is rendered where it meets the image, inside the delivered buffers,
// which lie against a no-access page after them and then before them.
struct FilterBeyondImage {
  const char* name;
  Rect filterRect;
  Rect inside;  // where it meets the 6 x 10 image
};

// Each rectangle is run with both guard sides, because a guard page after the buffer catches
// overruns and one before it catches underruns.
class DialogFilterRect : public PluginDispatch,
                         public ::testing::WithParamInterface<std::tuple<FilterBeyondImage, GuardSide>> {};

TEST_P(DialogFilterRect, RendersOnlyThePartInsideTheImage) {
  const FilterBeyondImage& c = std::get<0>(GetParam());
  // The guard settings have to be in place before the start selector, during which the buffers are
  // delivered.
  guarded = true;
  guardSide = std::get<1>(GetParam());
  record.filterRect = c.filterRect;
  Call(filterSelectorParameters);
  Call(filterSelectorStart);
  ASSERT_EQ(result, 0);
  ASSERT_EQ(dialogs.captions.size(), 1u);
  // Copied before the continue selector runs, so that the expected picture is built from what the
  // filter was given.
  const std::vector<uint8_t> delivered = inBuffer;
  Call(filterSelectorContinue);
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(RequestCleared());
  EXPECT_TRUE(guardedIn->SlackIntact());
  EXPECT_TRUE(guardedOut->SlackIntact());
  // The reference works on a tightly packed area, so the part inside the image is cut out row by
  // row and its spectrum is put back at the same place. For PastBothEnds that is 2 rows of 6
  // pixels, and the first one returns to index 4 * 10 + 4 = 44.
  const Rect& a = c.inside;
  const int w = a.right - a.left, h = a.bottom - a.top;
  std::vector<uint8_t> area;
  for (int r = a.top; r < a.bottom; ++r)
    for (int col = a.left; col < a.right; ++col) area.push_back(delivered[size_t(r) * columns + col]);
  // Starting from the input states the rule for the rest of the image: pixels outside the area
  // come out as they went in.
  std::vector<uint8_t> expected = delivered;
  const std::vector<uint8_t> spectrum = ReferenceSpectrum(area, w, h, 1, plugInModeGrayScale, 50);
  for (int r = 0; r < h; ++r)
    for (int col = 0; col < w; ++col)
      expected[size_t(a.top + r) * columns + a.left + col] = spectrum[size_t(r) * w + col];
  EXPECT_EQ(DeliveredOutput(), expected);
}

// Bottom and right are exclusive, so a bottom of 7 is one row too many for 6 rows. Negative edges
// are cut to 0, and in Reversed the swapped edges are put in order first, so 5, 8, 1, 2 means 1,
// 2, 5, 8.
const FilterBeyondImage beyondImage[] = {
    {"OneRowBelow", {0, 0, 7, 10}, {0, 0, 6, 10}},
    {"OneColumnRight", {0, 0, 6, 11}, {0, 0, 6, 10}},
    {"PastBothEnds", {4, 4, 20, 20}, {4, 4, 6, 10}},
    {"OneRowAbove", {-1, 0, 6, 10}, {0, 0, 6, 10}},
    {"BeforeTheLeftEdge", {2, -3, 5, 4}, {2, 0, 5, 4}},
    {"Reversed", {5, 8, 1, 2}, {1, 2, 5, 8}},
};

INSTANTIATE_TEST_SUITE_P(
    Cases, DialogFilterRect,
    ::testing::Combine(::testing::ValuesIn(beyondImage),
                       ::testing::Values(GuardSide::After, GuardSide::Before)),
    [](const ::testing::TestParamInfo<std::tuple<FilterBeyondImage, GuardSide>>& info) {
      // Gives names such as OneRowBelowGuardAfter. Without the guard side the two runs of one
      // rectangle would share a name, which gtest does not accept.
      return std::string(std::get<0>(info.param).name) +
             (std::get<1>(info.param) == GuardSide::After ? "GuardAfter" : "GuardBefore");
    });

TEST_F(PluginDispatch, AFilterRectOutsideTheImageRendersNothing) {
  for (bool dialog : {false, true}) {
    // The first two just touch the image: row 6 follows the last row, 5, and a right edge of 0
    // excludes column 0. The third reaches the largest int16 coordinates.
    for (Rect outside : {Rect{6, 0, 9, 10}, Rect{0, -5, 6, 0}, Rect{20, 20, 32767, 32767}}) {
      guarded = true;
      record.filterRect = outside;
      if (dialog) Call(filterSelectorParameters);
      Call(filterSelectorStart);
      ASSERT_EQ(result, 0);
      // Taken after the start selector has had the buffers delivered, so the comparison covers the
      // continue selector alone.
      const std::vector<uint8_t> before = DeliveredOutput();
      Call(filterSelectorContinue);
      EXPECT_EQ(result, 0) << dialog << " " << outside.top;
      EXPECT_TRUE(RequestCleared());
      EXPECT_EQ(DeliveredOutput(), before);
    }
  }
}

TEST_F(PluginDispatch, ACancelledDialogEndsTheStartWithUserCancelled) {
  dialogs.button = IDCANCEL;
  Call(filterSelectorParameters);
  // The count is taken just before the start, so that the difference below belongs to that start
  // alone. The dialog may ask for one delivery of its own; a second would mean that the filter
  // went on after the cancel.
  int calls = advanceCalls;
  Call(filterSelectorStart);
  ASSERT_EQ(dialogs.captions.size(), 1u);
  EXPECT_EQ(result, userCanceledErr);
  EXPECT_TRUE(RequestCleared());
  EXPECT_LE(advanceCalls - calls, 1) << "only the dialog's own delivery";
}

TEST_F(PluginDispatch, StartReportsWhatAdvanceStateReturns) {
  // The host's own error code must come through unchanged, and the request is cleared because no
  // continue selector is to follow it.
  advanceResult = -30;
  Call(filterSelectorStart);
  EXPECT_EQ(result, -30);
  EXPECT_TRUE(RequestCleared());
  advanceResult = noErr;
  Call(filterSelectorStart);
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(RequestIsFilterRect()) << "the request stays for the continue selector";
}

TEST_F(PluginDispatch, AHostWithoutAdvanceStateSeesTheAlertAtEveryStart) {
  // The instance is made while advanceState is still there. The handle is then emptied, so that a
  // block made by the start selector would be seen.
  Call(filterSelectorPrepare);
  record.parameters = nullptr;
  record.advanceState = nullptr;
  // The rectangles are filled with something first; otherwise a cleared request could not be told
  // from one that was never set.
  record.inRect = record.outRect = record.maskRect = Rect{1, 1, 2, 2};
  Call(filterSelectorStart);
  EXPECT_EQ(result, userCanceledErr);
  EXPECT_TRUE(RequestCleared());
  Call(filterSelectorStart);
  EXPECT_EQ(result, userCanceledErr);
  EXPECT_EQ(record.parameters, nullptr) << "start makes no block on such a host";
  ASSERT_EQ(dialogs.texts.size(), 2u);
  // The text is the module's string 16992 with "3.0" for ^1.
  char loaded[AlertTextSize] = {};
  // GetModuleHandleA does not load anything: it finds the DLL because the calls above have already
  // run it. The expected text is taken from the module's own string, so the test does not depend
  // on its wording.
  ASSERT_GT(LoadStringA(GetModuleHandleA("Spectravelle.8bf"), 16992, loaded, sizeof loaded), 0);
  // The index is the placeholder's digit, so the entry at 1 replaces ^1.
  const char* const texts[3] = {"", "3.0", ""};
  char expected[AlertTextSize];
  SubstitutePlaceholders(loaded, texts, expected, sizeof expected);
  EXPECT_EQ(dialogs.texts[0], expected);
  // The expected text is itself made by SubstitutePlaceholders, so a mistake there could show on
  // both sides of the comparison. These two checks look at the shown text without it.
  EXPECT_NE(dialogs.texts[0].find("3.0"), std::string::npos) << dialogs.texts[0];
  EXPECT_EQ(dialogs.texts[0].find('^'), std::string::npos) << dialogs.texts[0];
}

TEST_F(PluginDispatch, AnEmptyFilterRectRendersNothingAndClearsTheRequest) {
  // One rectangle has no height, one has no width and the last has neither.
  for (Rect empty : {Rect{2, 3, 2, 8}, Rect{1, 4, 5, 4}, Rect{0, 0, 0, 0}}) {
    record.filterRect = empty;
    Call(filterSelectorStart);
    // The output is swapped after the start, because that call may deliver buffers of its own. Any
    // byte written by the continue selector would then break the 0xAB pattern.
    outBuffer.assign(8, 0xAB);
    record.outData = outBuffer.data();
    Call(filterSelectorContinue);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(RequestCleared());
    EXPECT_EQ(outBuffer, std::vector<uint8_t>(8, 0xAB));
  }
}

TEST_F(PluginDispatch, ContinueRendersTheSpectrumOfTheFilterRect) {
  record.filterRect = Rect{1, 2, 6, 9};
  Call(filterSelectorStart);
  ASSERT_EQ(result, 0);
  std::vector<uint8_t> delivered = inBuffer;
  Call(filterSelectorContinue);
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(RequestCleared());
  // The filter rectangle is 5 rows of 7 pixels, and the reference takes the width before the
  // height. Brightness 50 is the default, as no block was supplied.
  EXPECT_EQ(outBuffer, ReferenceSpectrum(delivered, 7, 5, 1, plugInModeGrayScale, 50));
  // Guards against a match that proves nothing, where input and spectrum are the same.
  EXPECT_NE(outBuffer, delivered);
}

TEST_F(PluginDispatch, AStopAtTheAbortPollLeavesUserCancelledAndTheOutputAlone) {
  // A lambda without captures converts to the plain function pointer that the record holds. It
  // asks for a stop from the very first poll.
  record.abortProc = [](void) PSAPI -> Boolean { return 1; };
  Call(filterSelectorStart);
  ASSERT_EQ(result, 0);
  std::vector<uint8_t> delivered = outBuffer;
  Call(filterSelectorContinue);
  EXPECT_EQ(result, userCanceledErr);
  EXPECT_TRUE(RequestCleared());
  EXPECT_EQ(outBuffer, delivered);
}

TEST_F(PluginDispatch, FinishAlwaysReportsSuccess) {
  Call(filterSelectorFinish);
  EXPECT_EQ(result, 0);
  FakeScripting script;
  // The scripting writer cannot be opened, yet the finish selector still reports success: a
  // failure to record must not turn a completed filter run into an error.
  script.failOpenWriter = true;
  record.descriptorParameters = &script.record;
  Call(filterSelectorFinish);
  EXPECT_EQ(result, 0);
}

TEST_F(PluginDispatch, OnlyPremiereHasItsWholeSizeSet) {
  Call(filterSelectorPrepare);
  EXPECT_EQ(record.wholeSize.v, 0);
  EXPECT_EQ(record.wholeSize.h, 0);
}

// Allocation failures: the address space and the heap are taken, so the
// plug-in's GlobalAlloc fails; the outcomes are checked once memory is back.
TEST_F(PluginDispatch, InstanceDataThatCannotBeAllocatedReportsOutOfMemory) {
  // Created on the heap because the object holds 69,632 pointers, over half a megabyte in a 64-bit
  // program. It is deleted before the first expectation, since gtest may allocate.
  auto* exhaustion = new MemoryExhaustion;
  Call(filterSelectorPrepare);
  delete exhaustion;
  EXPECT_EQ(result, memFullErr);
  EXPECT_EQ(data, 0);
  EXPECT_EQ(record.parameters, nullptr);
}

TEST_F(PluginDispatch, AParameterBlockThatCannotBeMadeReportsOutOfMemory) {
  // The instance is made while there is memory, so that the failure below can only come from the
  // parameter block.
  Call(filterSelectorPrepare);
  record.parameters = nullptr;
  auto* exhaustion = new MemoryExhaustion;
  Call(filterSelectorParameters);
  // Saved in a local because the start call overwrites the result word, and no expectation may run
  // until memory is back.
  int16 parametersResult = result;
  Call(filterSelectorStart);
  delete exhaustion;
  EXPECT_EQ(parametersResult, memFullErr);
  EXPECT_EQ(result, memFullErr);
  EXPECT_EQ(record.parameters, nullptr);
  EXPECT_EQ(advanceCalls, 0) << "no advanceState without a block";
  EXPECT_TRUE(RequestCleared());
}
