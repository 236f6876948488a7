// The 32-bit, the x64 and the ARM64 DLL carry the same resources, byte for
// byte, but for the key of the entry point in the property list. Each x86
// build's tests compare its DLL with the other x86 build's; the ARM64
// build's compare it with both.
#include <gtest/gtest.h>

#include <vector>

#include "ByteString.h"
#include "ExpectedResources.h"
#include "ResourceModule.h"

namespace {

struct ResourceName {
  const wchar_t* type;
  WORD id;
  const char* what;
};

const ResourceName kSharedResources[] = {
    {MAKEINTRESOURCEW(16), 1, "version block"}, {MAKEINTRESOURCEW(5), 101, "about box"},
    {MAKEINTRESOURCEW(5), 102, "filter dialog"}, {MAKEINTRESOURCEW(6), 1063, "string table"},
    {L"AETE", 16000, "terminology"},
};

// Where the entry point's key lies in the list: behind the header and the
// 'kind', 'name', 'catg' and 'vers' properties, and the vendor.
constexpr std::size_t kEntryKeyOffset = 10 + (16 + 4) + (16 + 20) + (16 + 12) + (16 + 4) + 4;

class BothDlls : public testing::Test {
 protected:
  ResourceModule own{ModuleUnderTest()};
  ResourceModule other{OtherArchitectureModule()};

  void SetUp() override {
    ASSERT_NE(own.Handle(), nullptr);
    ASSERT_NE(other.Handle(), nullptr) << OtherArchitectureModule()
                                       << " cannot be read: build the other Windows preset first";
  }
};

TEST_F(BothDlls, CarryTheSameResourcesButThePropertyList) {
  for (const ResourceName& r : kSharedResources) {
    const std::vector<std::uint8_t> mine = own.Bytes(r.type, r.id);
    EXPECT_FALSE(mine.empty()) << r.what;
    EXPECT_EQ(mine, other.Bytes(r.type, r.id)) << r.what;
  }
}

TEST_F(BothDlls, HavePropertyListsThatDifferInTheEntryPointsKeyAlone) {
  const ByteString mine = AsString(own.Bytes(L"PIPL", 16000));
  const ByteString theirs = AsString(other.Bytes(L"PIPL", 16000));
  ASSERT_EQ(mine.size(), 566u);
  ASSERT_EQ(theirs.size(), 566u);
  // Nothing differs outside the key's four bytes ('wa64' and '8664' share
  // their last two characters, the first two bytes).
  EXPECT_EQ(mine.substr(0, kEntryKeyOffset), theirs.substr(0, kEntryKeyOffset));
  EXPECT_EQ(mine.substr(kEntryKeyOffset + 4), theirs.substr(kEntryKeyOffset + 4));
  const char (&theirKey)[5] = &kEntryKeyOfThisBuild == &kEntryKeyX64 ? kEntryKeyX86 : kEntryKeyX64;
  EXPECT_EQ(mine.substr(kEntryKeyOffset, 4), kEntryKeyOfThisBuild);
  EXPECT_EQ(theirs.substr(kEntryKeyOffset, 4), theirKey);
  EXPECT_EQ(theirs, ExpectedPropertyList(theirKey));
}

#if defined(__aarch64__)
TEST_F(BothDlls, TheArm64OneMatchesThe32BitOneButForTheEntryPointsKey) {
  ResourceModule x86{X86Module()};
  ASSERT_NE(x86.Handle(), nullptr) << X86Module() << " cannot be read: build the win32 preset first";
  for (const ResourceName& r : kSharedResources) EXPECT_EQ(own.Bytes(r.type, r.id), x86.Bytes(r.type, r.id)) << r.what;
  const ByteString mine = AsString(own.Bytes(L"PIPL", 16000));
  const ByteString theirs = AsString(x86.Bytes(L"PIPL", 16000));
  ASSERT_EQ(theirs.size(), 566u);
  EXPECT_EQ(theirs, ExpectedPropertyList(kEntryKeyX86));
  EXPECT_EQ(mine.substr(0, kEntryKeyOffset), theirs.substr(0, kEntryKeyOffset));
  EXPECT_EQ(mine.substr(kEntryKeyOffset + 4), theirs.substr(kEntryKeyOffset + 4));
}
#endif

}  // namespace
