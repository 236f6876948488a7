// The scripting terminology, byte for byte: counted strings, 16-bit words,
// four-character codes reversed, nothing aligned.
#include <gtest/gtest.h>

#include "ByteString.h"
#include "ResourceModule.h"

namespace {

ByteString ExpectedTerminology() {
  return Le16(1) + Text("\1\0") + Le16(0) + Le16(0) + Le16(1) +
         // the suite
         Text("\x06" "tavrok") + Text("\x11" "Fourier Transform") + Text("25qv") + Le16(1) + Le16(1) +
         Le16(1) +
         // the event, its reply and its direct parameter
         Text("\x0c" "Spectravelle") + Text("\x11" "Fourier Transform") + Text("25qv") + Text("25qv") +
         Text("llun") + Text("\0") + Le16(0x0000) +
         Text("RmI#") + Text("\0") + Le16(0xB000) +
         // the brightness
         Le16(1) + Text("\x0a" "brightness") + Text("tnmA") + Text("buod") + Text("\x0a" "Brightness") +
         Le16(0x0000) +
         // no classes, comparison operators or enumerations
         Le16(0) + Le16(0) + Le16(0);
}

TEST(TerminologyTest, BytesAreExactlyTheOneSuiteWithOneEvent) {
  ResourceModule module(ModuleUnderTest());
  std::vector<std::uint8_t> bytes = module.Bytes(L"AETE", 16000);
  ByteString expected = ExpectedTerminology();
  ASSERT_EQ(expected.size(), 138u);
  ASSERT_EQ(bytes.size(), 138u);
  ByteString actual = AsString(bytes);
  for (std::size_t i = 0; i < expected.size(); ++i)
    ASSERT_EQ(int(std::uint8_t(actual[i])), int(std::uint8_t(expected[i]))) << "first difference at byte " << i;
  // The brightness key where the terminology format puts it.
  EXPECT_EQ(actual.substr(111, 4), "tnmA");
}

}  // namespace
