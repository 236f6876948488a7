/*
 * Parses a property list in memory into a PluginProperties. ReadPluginProperties walks the list
 * and proves that each property's data lies inside the buffer; ReadProperty then picks a reader by
 * key, and that reader checks sizes only against the Data it is given. The first failure ends the
 * walk with a message, and out keeps whatever was read before it.
 */
#include "PluginProperties.h"

namespace {

// A 2-byte word, a 4-byte word and the 4-byte property count.
constexpr std::size_t kHeaderSize = 10;
// Four 4-byte words: signature at 0, key at 4, one at 8 that is not read, data length at 12.
constexpr std::size_t kPropertyHeaderSize = 16;

// Widening before the shift matters: a byte promoted to int could overflow when shifted by 24.
std::uint32_t Le32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

struct Data {
  const std::uint8_t* bytes;
  std::size_t size;
};

// A length byte, then that many characters. The size test comes first because size - 1 would wrap
// for empty data; 5 bytes can hold a count of at most 4.
bool ReadCounted(Data d, std::string& out) {
  if (d.size < 1 || d.bytes[0] > d.size - 1) return false;
  out.assign(reinterpret_cast<const char*>(d.bytes + 1), d.bytes[0]);
  return true;
}

// A C string must end inside its property.
bool ReadCString(Data d, std::string& out) {
  for (std::size_t i = 0; i < d.size; ++i) {
    if (d.bytes[i] == 0) {
      out.assign(reinterpret_cast<const char*>(d.bytes), i);
      return true;
    }
  }
  // Empty data ends here too; out is left as it was.
  return false;
}

// The scope string starts at byte 14, so exactly 14 bytes still fail for want of a terminator. The
// numbers may then be set already, but hasTerminology stays false.
bool ReadTerminology(Data d, PluginProperties& out) {
  if (d.size < 14) return false;
  out.scriptingClass = Le32(d.bytes + 4);
  out.scriptingEvent = Le32(d.bytes + 8);
  out.terminologyId = std::uint16_t(d.bytes[12] | d.bytes[13] << 8);
  out.hasTerminology = ReadCString({d.bytes + 14, d.size - 14}, out.terminologyScope);
  return out.hasTerminology;
}

// Four bytes an entry, the fourth ignored. A partial entry is dropped, so 10 bytes give 2 entries,
// and entries past kFilterCaseCount are not read.
bool ReadFilterCases(Data d, PluginProperties& out) {
  out.filterCaseCount = int(d.size / 4 < kFilterCaseCount ? d.size / 4 : kFilterCaseCount);
  for (int i = 0; i < out.filterCaseCount; ++i)
    out.filterCases[i] = {d.bytes[4 * i], d.bytes[4 * i + 1], d.bytes[4 * i + 2]};
  return true;
}

bool ReadInt32(Data d, std::uint32_t& out, bool& present) {
  if (d.size < 4) return false;
  out = Le32(d.bytes);
  present = true;
  return true;
}

// Only the first two bytes carry modes; the rest is fill.
bool ReadModes(Data d, PluginProperties& out) {
  if (d.size < 2) return false;
  // High byte first, unlike the words read by Le32: bytes 12 34 (hex) give 0x1234.
  out.modeBits = std::uint16_t(d.bytes[0] << 8 | d.bytes[1]);
  out.hasModes = true;
  return true;
}

// Properties that this host does not use are skipped, as hosts do.
bool ReadProperty(std::uint32_t key, Data d, PluginProperties& out) {
  // When a key occurs twice, the later property replaces the earlier one's value.
  switch (key) {
    case FourCharCode("kind"): return ReadInt32(d, out.kind, out.hasKind);
    case FourCharCode("name"): return ReadCounted(d, out.name);
    case FourCharCode("catg"): return ReadCounted(d, out.category);
    case FourCharCode("vers"): return ReadInt32(d, out.version, out.hasVersion);
    case FourCharCode("wx86"): return ReadCString(d, out.entryPoints[int(Architecture::X86)]);
    case FourCharCode("8664"): return ReadCString(d, out.entryPoints[int(Architecture::X64)]);
    case FourCharCode("wa64"): return ReadCString(d, out.entryPoints[int(Architecture::Arm64)]);
    case FourCharCode("mode"): return ReadModes(d, out);
    case FourCharCode("enbl"):
      out.hasEnableExpression = ReadCString(d, out.enableExpression);
      return out.hasEnableExpression;
    case FourCharCode("fici"): return ReadFilterCases(d, out);
    case FourCharCode("hstm"): return ReadTerminology(d, out);
    default: return true;
  }
}

}  // namespace

const char* ArchitectureName(Architecture architecture) {
  switch (architecture) {
    case Architecture::X86: return "32-bit Windows";
    case Architecture::X64: return "64-bit Windows";
    case Architecture::Arm64: return "ARM64 Windows";
  }
  return "?";
}

std::uint32_t EntryPointKey(Architecture architecture) {
  switch (architecture) {
    case Architecture::X86: return FourCharCode("wx86");
    case Architecture::X64: return FourCharCode("8664");
    case Architecture::Arm64: return FourCharCode("wa64");
  }
  return 0;
}

// Highest byte first, so 0x6B696E64 gives "kind"; bytes outside printable ASCII become ? to keep
// messages readable.
std::string OsTypeText(std::uint32_t code) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) {
    char c = char((code >> shift) & 0xFF);
    text.push_back(c >= 0x20 && c < 0x7F ? c : '?');
  }
  return text;
}

PropertyListStatus ReadPluginProperties(const std::uint8_t* data, std::size_t size, PluginProperties& out,
                                        std::string& message) {
  // Drops anything left from an earlier list, even when this one is refused.
  out = PluginProperties{};
  if (!data || size < kHeaderSize) {
    message = "the property list is shorter than its header";
    return PropertyListStatus::Truncated;
  }
  if ((data[0] | data[1] << 8) != 1 || Le32(data + 2) != 0) {
    message = "the property list is not of version 0";
    return PropertyListStatus::UnknownFormat;
  }
  std::uint32_t count = Le32(data + 6);
  std::size_t offset = kHeaderSize;
  for (std::uint32_t i = 0; i < count; ++i) {
    // offset never passes size, so the subtraction cannot wrap. A count far too large ends here at
    // the first absent property.
    if (size - offset < kPropertyHeaderSize) {
      message = "property " + std::to_string(i + 1) + " of " + std::to_string(count) + " is missing";
      return PropertyListStatus::Truncated;
    }
    const std::uint8_t* header = data + offset;
    std::uint32_t key = Le32(header + 4), length = Le32(header + 12);
    std::size_t available = size - offset - kPropertyHeaderSize;
    // Comparing with what is left, rather than adding length to offset, avoids overflow.
    if (length > available) {
      message = "property '" + OsTypeText(key) + "' runs past the end of the list";
      return PropertyListStatus::Truncated;
    }
    Data d{header + kPropertyHeaderSize, length};
    // Properties with another signature are stepped over unread, though their length must still
    // fit.
    if (Le32(header) == FourCharCode("8BIM") && !ReadProperty(key, d, out)) {
      message = "property '" + OsTypeText(key) + "' is malformed";
      return PropertyListStatus::BadProperty;
    }
    // Data is padded to 4 bytes; the last property's padding may be cut off.
    std::size_t padded = (std::size_t(length) + 3) & ~std::size_t{3};
    // A length of 5 takes 8 bytes, but with only 6 left offset stops exactly at size.
    offset += kPropertyHeaderSize + (padded < available ? padded : available);
  }
  return PropertyListStatus::Ok;
}
