// The property list as a host reads it, byte for byte. The expected bytes
// are written in file order, four-character codes already reversed.
#include <gtest/gtest.h>

#include "ByteString.h"
#include "ExpectedResources.h"
#include "ResourceModule.h"
#include "api/PluginApi.h"

namespace {

// Joins the bytes lowest first, so "MIB8" in the file reads as 0x3842494D. The last byte is
// widened before its shift, since 0x80 or more would not fit a signed int there. The range is
// unchecked: at + 4 must not exceed the size.
std::uint32_t ReadLe32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
}

class PropertyListTest : public ::testing::Test {
 protected:
  // Declared before bytes_, whose initialiser reads through it.
  ResourceModule module_{ModuleUnderTest()};
  std::vector<std::uint8_t> bytes_ = module_.Bytes(L"PIPL", 16000);
};

TEST_F(PropertyListTest, BytesAreExactlyTheTwelveProperties) {
  ByteString expected = ExpectedPropertyList(kEntryKeyOfThisBuild);
  ASSERT_EQ(expected.size(), 566u);
  // Equal sizes come first, because the loop indexes both strings with one counter.
  ASSERT_EQ(bytes_.size(), 566u);
  ByteString actual = AsString(bytes_);
  for (std::size_t i = 0; i < expected.size(); ++i)
    ASSERT_EQ(int(std::uint8_t(actual[i])), int(std::uint8_t(expected[i]))) << "first difference at byte " << i;
}

TEST_F(PropertyListTest, WalkFromOffsetTenEndsExactlyAtTheEnd) {
  // The entry point's key is the one of this DLL's architecture.
#if defined(__aarch64__)
  const std::uint32_t entryKey = FourCharCode("wa64");
#else
  const std::uint32_t entryKey = sizeof(void*) == 8 ? FourCharCode("8664") : FourCharCode("wx86");
#endif
  const std::uint32_t keys[] = {FourCharCode("kind"), FourCharCode("name"), FourCharCode("catg"), FourCharCode("vers"),
                                entryKey,             FourCharCode("hstm"), FourCharCode("mode"), FourCharCode("enbl"),
                                FourCharCode("fici"), FourCharCode("aFLT"), FourCharCode("aPAR"), FourCharCode("eGLO")};
  ASSERT_GE(bytes_.size(), 10u);
  ASSERT_EQ(ReadLe32(bytes_, 6), 12u);
  std::size_t offset = 10;
  for (std::uint32_t key : keys) {
    // A property is a 16-byte header (vendor, key, ID, length) and its data. Twelve headers and
    // the 10 bytes before them make 202 of the 566 bytes, which leaves 364 for data. The assertion
    // keeps the reads inside the list when a wrong length has thrown the offset off.
    ASSERT_LE(offset + 16, bytes_.size());
    EXPECT_EQ(ReadLe32(bytes_, offset), FourCharCode("8BIM"));
    EXPECT_EQ(ReadLe32(bytes_, offset + 4), key);
    EXPECT_EQ(ReadLe32(bytes_, offset + 8), 0u);
    std::uint32_t length = ReadLe32(bytes_, offset + 12);
    EXPECT_EQ(length % 4, 0u);
    offset += 16 + length;
  }
  EXPECT_EQ(offset, bytes_.size());
}

TEST_F(PropertyListTest, FourCharacterCodesLieReversed) {
  // The first property's data starts at 10 + 16 = 26, and its code ends at 30.
  ASSERT_GE(bytes_.size(), 30u);
  EXPECT_EQ(ByteString(bytes_.begin() + 10, bytes_.begin() + 14), "MIB8");
  EXPECT_EQ(ByteString(bytes_.begin() + 14, bytes_.begin() + 18), "dnik");
  EXPECT_EQ(ByteString(bytes_.begin() + 26, bytes_.begin() + 30), "MFB8");
}

}  // namespace
