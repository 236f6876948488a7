// Which host suites the plug-in agrees to use.
#include <gtest/gtest.h>

#include "host/HostHandles.h"
#include "host/ScriptParameters.h"

namespace {

// None of these stubs does any work. The cases below vary only which pointers are present, so a
// non-null address is all a stub has to offer.
Handle PSAPI NewHandle(int32) { return nullptr; }
void PSAPI DisposeHandle(Handle) {}
int32 PSAPI GetSize(Handle) { return 0; }
OSErr PSAPI SetSize(Handle, int32) { return 0; }
Ptr PSAPI Lock(Handle, Boolean) { return nullptr; }
void PSAPI Unlock(Handle) {}

HandleProcs FullHandleSuite() {
  // The values go in by position: version 1, a count of 8, six procedures, then two null pointers.
  // The first expectation below therefore also shows that the last two procedures are not
  // required.
  return HandleProcs{1, 8, NewHandle, DisposeHandle, GetSize, SetSize, Lock, Unlock, nullptr, nullptr};
}

}  // namespace

TEST(HandleSuiteUsable, NeedsVersion1SevenProceduresAndTheFourBasicOnes) {
  HandleProcs suite = FullHandleSuite();
  EXPECT_TRUE(HandleSuiteUsable(&suite));
  // 7 is the lowest count accepted; the table below tries 6, one less.
  suite.numHandleProcs = 7;
  EXPECT_TRUE(HandleSuiteUsable(&suite)) << "old hosts report 7";
  struct Change {
    const char* what;
    void (*apply)(HandleProcs&);
  };
  // Each entry spoils exactly one condition, so a failing expectation names the check that is
  // missing. The lambdas capture nothing, which lets them convert to plain function pointers.
  const Change changes[] = {
      {"version 0", [](HandleProcs& s) { s.handleProcsVersion = 0; }},
      {"version 2", [](HandleProcs& s) { s.handleProcsVersion = 2; }},
      {"6 procedures", [](HandleProcs& s) { s.numHandleProcs = 6; }},
      {"no newProc", [](HandleProcs& s) { s.newProc = nullptr; }},
      {"no disposeProc", [](HandleProcs& s) { s.disposeProc = nullptr; }},
      {"no getSizeProc", [](HandleProcs& s) { s.getSizeProc = nullptr; }},
      {"no setSizeProc", [](HandleProcs& s) { s.setSizeProc = nullptr; }},
  };
  for (const Change& change : changes) {
    // A new suite for every entry, so that one change cannot hide behind the one before it.
    HandleProcs changed = FullHandleSuite();
    change.apply(changed);
    EXPECT_FALSE(HandleSuiteUsable(&changed)) << change.what;
  }
  EXPECT_FALSE(HandleSuiteUsable(nullptr));
}

namespace {

PIReadDescriptor PSAPI OpenRead(Handle, DescriptorKeyID*) { return nullptr; }
// One address fills every read slot whatever the slot's real signature, so it may be compared with
// null but not called through those slots.
void* const someProc = reinterpret_cast<void*>(&OpenRead);

// A complete pair of suites with a record that points at them. The pointers lead into the same
// object, so a copy would still refer to the original's suites; the tests construct a fresh one
// instead.
struct Suites {
  ReadDescriptorProcs read{};
  WriteDescriptorProcs write{};
  PIDescriptorParameters record{};
  Suites() {
    read.readDescriptorProcsVersion = 0;
    read.numReadDescriptorProcs = 18;
    // Treats the members from openReadDescriptorProc on as an array of 18 pointers. This holds
    // only while the structure has 18 procedure pointers there without a gap; a change to its
    // layout must change this loop.
    void** procs = reinterpret_cast<void**>(&read.openReadDescriptorProc);
    for (int i = 0; i < 18; ++i) procs[i] = someProc;
    // Only the count is set: the version stays 0 and all write procedures stay null from the empty
    // initializer.
    write.numWriteDescriptorProcs = 16;
    record.readDescriptorProcs = &read;
    record.writeDescriptorProcs = &write;
  }
};

}  // namespace

TEST(DescriptorSuiteAvailable, NeedsVersion0SuitesWithEnoughProcedures) {
  Suites full;
  EXPECT_TRUE(DescriptorSuiteAvailable(&full.record));
  EXPECT_FALSE(DescriptorSuiteAvailable(nullptr));
  struct Change {
    const char* what;
    void (*apply)(Suites&);
  };
  // The counts 17 and 15 are one below the 18 and 16 that the constructor sets, so they test the
  // exact limits. The two null read procedures show that the read side is tested pointer by
  // pointer, up to its last slot.
  const Change changes[] = {
      {"record version 1", [](Suites& s) { s.record.descriptorParametersVersion = 1; }},
      {"no read suite", [](Suites& s) { s.record.readDescriptorProcs = nullptr; }},
      {"no write suite", [](Suites& s) { s.record.writeDescriptorProcs = nullptr; }},
      {"read version 1", [](Suites& s) { s.read.readDescriptorProcsVersion = 1; }},
      {"17 read procedures", [](Suites& s) { s.read.numReadDescriptorProcs = 17; }},
      {"write version 1", [](Suites& s) { s.write.writeDescriptorProcsVersion = 1; }},
      {"15 write procedures", [](Suites& s) { s.write.numWriteDescriptorProcs = 15; }},
      {"no getIntegerProc", [](Suites& s) { s.read.getIntegerProc = nullptr; }},
      {"no last read procedure", [](Suites& s) { s.read.getPinnedUnitFloatProc = nullptr; }},
  };
  for (const Change& change : changes) {
    Suites changed;
    change.apply(changed);
    EXPECT_FALSE(DescriptorSuiteAvailable(&changed.record)) << change.what;
  }
}

// The write suite is judged by its version and count alone, unlike the read suite, where a single
// null procedure is enough for a refusal.
TEST(DescriptorSuiteAvailable, DoesNotTestWriteProceduresOneByOne) {
  Suites suites;  // every write procedure is null
  EXPECT_TRUE(DescriptorSuiteAvailable(&suites.record));
}
