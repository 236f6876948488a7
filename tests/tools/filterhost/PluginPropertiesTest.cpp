// The property-list reader of filterhost, on our own list and on broken or
// unusual ones.
#include <gtest/gtest.h>

#include <functional>

#include "ByteString.h"
#include "ExpectedResources.h"
#include "PluginProperties.h"

namespace {

PropertyListStatus Read(const ByteString& bytes, PluginProperties& out, std::string& message) {
  return ReadPluginProperties(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), out, message);
}

// Ten bytes: the resource word 1, the list version 0 and the number of properties. The count is a
// parameter of its own, so a test can promise more properties than it appends.
ByteString Header(std::uint32_t count) { return Le16(1) + Le32(0) + Le32(count); }

// Sixteen bytes come before the data: vendor, key, a zero id and the length. Vendor and key are
// given in file order, which is reversed, so "MIB8" stands for 8BIM. The length is separate from
// the data, so a test can leave padding out of it or state one that is false.
ByteString Property(const char (&vendor)[5], const char (&reversedKey)[5], const ByteString& data,
                    std::uint32_t length) {
  return Text(vendor) + Text(reversedKey) + Le32(0) + Le32(length) + data;
}

// The usual case: our vendor, and a length that equals the size of the data.
ByteString Property(const char (&reversedKey)[5], const ByteString& data) {
  return Property("MIB8", reversedKey, data, std::uint32_t(data.size()));
}

// The ASSERT on the count needs a function that returns void, and it leaves only this helper, not
// the test that called it.
void ExpectOurProperties(const PluginProperties& p) {
  EXPECT_TRUE(p.hasKind);
  EXPECT_EQ(OsTypeText(p.kind), "8BFM");
  EXPECT_EQ(p.name, "Spectravelle...");
  EXPECT_EQ(p.category, "TavrokPlug");
  EXPECT_EQ(p.version, 0x00040000u);
  EXPECT_TRUE(p.hasModes);
  EXPECT_EQ(p.modeBits, 0x5000u);
  EXPECT_EQ(p.enableExpression, "in (PSHOP_ImageMode,GrayScaleMode,RGBMode,Gray16Mode,RGB48Mode)");
  ASSERT_EQ(p.filterCaseCount, 7);
  for (const FilterCaseInfo& c : p.filterCases) {
    EXPECT_EQ(c.inputHandling, 1);
    EXPECT_EQ(c.outputHandling, 1);
    EXPECT_EQ(c.flags, 1);
  }
  EXPECT_TRUE(p.hasTerminology);
  EXPECT_EQ(OsTypeText(p.scriptingClass), "vq52");
  EXPECT_EQ(OsTypeText(p.scriptingEvent), "vq52");
  EXPECT_EQ(p.terminologyId, 16000);
  EXPECT_EQ(p.terminologyScope, "tavrok Spectravelle");
}

// One of our lists and the single architecture it has an entry point for. The key is a reference
// to an array of five characters, so its size is kept when it is passed on to
// ExpectedPropertyList.
struct OurList {
  const char (&reversedEntryKey)[5];
  Architecture named;
};

TEST(PluginPropertiesTest, ReadsEveryPropertyOfAllOurLists) {
  const OurList lists[] = {{kEntryKeyX86, Architecture::X86},
                           {kEntryKeyX64, Architecture::X64},
                           {kEntryKeyArm64, Architecture::Arm64}};
  for (const OurList& list : lists) {
    // Fresh for each list, so that an entry point read from an earlier list cannot satisfy the
    // checks for this one.
    PluginProperties p;
    std::string message;
    ASSERT_EQ(Read(ExpectedPropertyList(list.reversedEntryKey), p, message), PropertyListStatus::Ok) << message;
    ExpectOurProperties(p);
    // All architectures are asked, not just the named one: a list must leave the entry points of
    // the others empty.
    for (Architecture architecture : kArchitectures)
      EXPECT_EQ(p.EntryPoint(architecture), architecture == list.named ? "PluginMain" : "")
          << ArchitectureName(list.named) << " list, " << ArchitectureName(architecture) << " entry";
  }
}

// OsTypeText gives keys in reading order, so the key that a list stores as "4668" appears here as
// "8664".
TEST(PluginPropertiesTest, NamesTheArchitecturesAndTheirKeys) {
  EXPECT_STREQ(ArchitectureName(Architecture::X86), "32-bit Windows");
  EXPECT_STREQ(ArchitectureName(Architecture::X64), "64-bit Windows");
  EXPECT_EQ(OsTypeText(EntryPointKey(Architecture::X86)), "wx86");
  EXPECT_EQ(OsTypeText(EntryPointKey(Architecture::X64)), "8664");
  EXPECT_STREQ(ArchitectureName(Architecture::Arm64), "ARM64 Windows");
  EXPECT_EQ(OsTypeText(EntryPointKey(Architecture::Arm64)), "wa64");
}

TEST(PluginPropertiesTest, SkipsOtherVendorsAndUnknownKeysAndHonoursPadding) {
  // 'wx86' with its true length 11 and one byte of padding, as many lists
  // are written; a foreign vendor's 'name' and '8664'; an unknown key; a
  // '8664' of length 10 with two bytes of padding.
  ByteString list = Header(6) + Property("MIB8", "68xw", Text("PluginMain\0") + Zeros(1), 11) +
                    Property("XXXX", "eman", Text("\x03" "Bad"), 4) + Property("XXXX", "4668", Text("Bad\0"), 4) +
                    Property("zzzz", Zeros(8)) + Property("eman", Text("\x02" "Ok") + Zeros(1)) +
                    Property("MIB8", "4668", Text("Main64\0\0\0\0\0\0"), 10);
  // The reader has to step over each property's data by its length rounded up to four: 11 becomes
  // 12 and 10 becomes 12. Stepping by 11 would begin the next header on the padding byte, and
  // everything after it would be misread.
  PluginProperties p;
  std::string message;
  ASSERT_EQ(Read(list, p, message), PropertyListStatus::Ok) << message;
  EXPECT_EQ(p.EntryPoint(Architecture::X86), "PluginMain");
  EXPECT_EQ(p.EntryPoint(Architecture::X64), "Main64");
  // The foreign 'name' comes first in the list and says "Bad", so "Ok" shows that the vendor is
  // compared as well as the key.
  EXPECT_EQ(p.name, "Ok");
  EXPECT_FALSE(p.hasKind);
  EXPECT_FALSE(p.hasEnableExpression);
}

// A list that must be refused, the status it must give, and a label that tells the cases apart in
// a failure.
struct BrokenList {
  const char* what;
  ByteString bytes;
  PropertyListStatus status;
};

TEST(PluginPropertiesTest, RefusesBrokenListsWithoutReadingPastThem) {
  // Truncated means that the bytes run out, UnknownFormat that a header word differs, and
  // BadProperty that the data lies within the list but does not suit its key. The huge length
  // guards against wrapping: the data starts at 10 + 16 = 26, and 26 + 0xFFFFFFF0 in 32 bits is
  // 10, which would seem to lie inside the list. In "mode too short" four bytes are present, but
  // the stated length of 1 is what counts.
  const BrokenList cases[] = {
      {"empty", "", PropertyListStatus::Truncated},
      {"short header", Header(0).substr(0, 9), PropertyListStatus::Truncated},
      {"resource word 2", Le16(2) + Le32(0) + Le32(0), PropertyListStatus::UnknownFormat},
      {"list version 1", Le16(1) + Le32(1) + Le32(0), PropertyListStatus::UnknownFormat},
      {"fewer properties than counted", Header(2) + Property("dnik", Text("MFB8")), PropertyListStatus::Truncated},
      {"property header cut", Header(1) + Text("MIB8dnik"), PropertyListStatus::Truncated},
      {"length past the end", Header(1) + Property("MIB8", "dnik", Text("MFB8"), 8), PropertyListStatus::Truncated},
      {"huge length", Header(1) + Property("MIB8", "dnik", Text("MFB8"), 0xFFFFFFF0u), PropertyListStatus::Truncated},
      {"counted string too long", Header(1) + Property("eman", Text("\x09" "abc")), PropertyListStatus::BadProperty},
      {"entry point without zero", Header(1) + Property("68xw", Text("Plug")), PropertyListStatus::BadProperty},
      {"x64 entry point without zero", Header(1) + Property("4668", Text("Plug")), PropertyListStatus::BadProperty},
      {"enable expression without zero", Header(1) + Property("lbne", Text("true")), PropertyListStatus::BadProperty},
      {"kind too short", Header(1) + Property("dnik", Zeros(0)), PropertyListStatus::BadProperty},
      {"mode too short", Header(1) + Property("MIB8", "edom", Text("\x50") + Zeros(3), 1),
       PropertyListStatus::BadProperty},
      {"terminology too short", Header(1) + Property("mtsh", Zeros(12)), PropertyListStatus::BadProperty},
  };
  for (const BrokenList& c : cases) {
    // A copy of exactly the list's size, so that the sanitizer sees any
    // read beyond it.
    std::vector<std::uint8_t> exact(c.bytes.begin(), c.bytes.end());
    PluginProperties p;
    std::string message;
    EXPECT_EQ(ReadPluginProperties(exact.data(), exact.size(), p, message), c.status) << c.what;
    // Each refusal must also explain itself, whatever its status.
    EXPECT_FALSE(message.empty()) << c.what;
  }
}

}  // namespace
