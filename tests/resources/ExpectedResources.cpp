/*
 * Puts together the bytes of the expected property list: a ten-byte header with the count 12, then
 * twelve properties. Each property starts with vendor, key, id and a stated length, and its data
 * follows at once. Lengths and data are written separately, so a change to one needs the other
 * adjusted by hand.
 */
#include "ExpectedResources.h"

namespace {

// Vendor '8BIM', key, id 0, length.
ByteString Property(const char (&reversedKey)[5], std::uint32_t length) {
  return Text("MIB8") + Text(reversedKey) + Le32(0) + Le32(length);
}

}  // namespace

ByteString ExpectedPropertyList(const char (&reversedEntryKey)[5]) {
  const ByteString filterCase = Text("\1\1\1\0");
  // For example, the name's 20 bytes are one count byte, 15 characters and 4 zeros, and 'enbl'
  // holds 63 characters, a zero and 4 more zeros, 68 in all.
  return Le16(1) + Le32(0) + Le32(12) +
         Property("dnik", 4) + Text("MFB8") +
         Property("eman", 20) + Text("\x0f" "Spectravelle...") + Zeros(4) +
         Property("gtac", 12) + Text("\x0a" "TavrokPlug") + Zeros(1) +
         Property("srev", 4) + Le32(0x00040000) +
         Property(reversedEntryKey, 12) + Text("PluginMain\0") + Zeros(1) +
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

