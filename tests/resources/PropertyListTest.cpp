// The property list as a host reads it, byte for byte. The expected bytes
// are written in file order, four-character codes already reversed.
#include <gtest/gtest.h>

#include "ByteString.h"
#include "ResourceModule.h"

namespace {

// Vendor '8BIM', key, id 0, length.
ByteString Property(const char (&reversedKey)[5], std::uint32_t length) {
  return Text("MIB8") + Text(reversedKey) + Le32(0) + Le32(length);
}

ByteString ExpectedPropertyList() {
  const ByteString filterCase = Text("\1\1\1\0");
  return Le16(1) + Le32(0) + Le32(12) +
         Property("dnik", 4) + Text("MFB8") +
         Property("eman", 20) + Text("\x0f" "Spectravelle...") + Zeros(4) +
         Property("gtac", 12) + Text("\x0a" "TavrokPlug") + Zeros(1) +
         Property("srev", 4) + Le32(0x00040000) +
         Property("68xw", 12) + Text("PluginMain\0") + Zeros(1) +
         Property("mtsh", 40) + Le32(0) + Text("25qv") + Text("25qv") + Le16(16000) +
             Padded("tavrok Spectravelle", 20) + Zeros(6) +
         Property("edom", 4) + Text("\x50\0\0\0") +
         Property("lbne", 68) +
             Text("in (PSHOP_ImageMode,GrayScaleMode,RGBMode,Gray16Mode,RGB48Mode)\0") + Zeros(4) +
         Property("icif", 28) + filterCase + filterCase + filterCase + filterCase + filterCase +
             filterCase + filterCase +
         Property("TLFa", 68) + Le32(1) + Le32(0) + Le32(0) + Le32(0x40) + Le32(1) +
             Padded("Spectravelle", 48) +
         Property("RAPa", 100) + Padded("Brightness", 32) + Le32(0) + Le32(2) + Le32(2) +
             Double(1.0) + Double(100.0) + Double(1.0) + Double(100.0) + Le32(10) + Le32(2) + Zeros(16) +
         Property("OLGe", 4) + Le32(0x00385FFC);
}

std::uint32_t ReadLe32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
}

class PropertyListTest : public ::testing::Test {
 protected:
  ResourceModule module_{ModuleUnderTest()};
  std::vector<std::uint8_t> bytes_ = module_.Bytes(L"PIPL", 16000);
};

TEST_F(PropertyListTest, BytesAreExactlyTheTwelveProperties) {
  ByteString expected = ExpectedPropertyList();
  ASSERT_EQ(expected.size(), 566u);
  ASSERT_EQ(bytes_.size(), 566u);
  ByteString actual = AsString(bytes_);
  for (std::size_t i = 0; i < expected.size(); ++i)
    ASSERT_EQ(int(std::uint8_t(actual[i])), int(std::uint8_t(expected[i]))) << "first difference at byte " << i;
}

TEST_F(PropertyListTest, WalkFromOffsetTenEndsExactlyAtTheEnd) {
  const std::uint32_t keys[] = {OsType("kind"), OsType("name"), OsType("catg"), OsType("vers"),
                                OsType("wx86"), OsType("hstm"), OsType("mode"), OsType("enbl"),
                                OsType("fici"), OsType("aFLT"), OsType("aPAR"), OsType("eGLO")};
  ASSERT_GE(bytes_.size(), 10u);
  ASSERT_EQ(ReadLe32(bytes_, 6), 12u);
  std::size_t offset = 10;
  for (std::uint32_t key : keys) {
    ASSERT_LE(offset + 16, bytes_.size());
    EXPECT_EQ(ReadLe32(bytes_, offset), OsType("8BIM"));
    EXPECT_EQ(ReadLe32(bytes_, offset + 4), key);
    EXPECT_EQ(ReadLe32(bytes_, offset + 8), 0u);
    std::uint32_t length = ReadLe32(bytes_, offset + 12);
    EXPECT_EQ(length % 4, 0u);
    offset += 16 + length;
  }
  EXPECT_EQ(offset, bytes_.size());
}

TEST_F(PropertyListTest, FourCharacterCodesLieReversed) {
  ASSERT_GE(bytes_.size(), 30u);
  EXPECT_EQ(ByteString(bytes_.begin() + 10, bytes_.begin() + 14), "MIB8");
  EXPECT_EQ(ByteString(bytes_.begin() + 14, bytes_.begin() + 18), "dnik");
  EXPECT_EQ(ByteString(bytes_.begin() + 26, bytes_.begin() + 30), "MFB8");
}

}  // namespace
