// Every resource of the module is Japanese (0x0411), and the string table
// carries the host-too-old alert.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "ResourceModule.h"

namespace {

// Ordered by type, then name, then language, so that two sorted lists can be compared index by
// index.
struct Entry {
  std::wstring type, name;
  WORD language;
  bool operator<(const Entry& o) const { return std::tie(type, name, language) < std::tie(o.type, o.name, o.language); }
  bool operator==(const Entry& o) const { return std::tie(type, name, language) == std::tie(o.type, o.name, o.language); }
};

// An integer id is a number held in a pointer and must not be dereferenced, so 16 becomes "#16"; a
// real name is copied.
std::wstring Label(LPCWSTR id) {
  return IS_INTRESOURCE(id) ? L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(id)) : std::wstring(id);
}

struct Walk {
  std::vector<Entry> entries;
};

// The innermost of three nested enumerations: each type leads to its names, each name to its
// languages. The Walk travels through all three as the LONG_PTR, and TRUE asks for the next
// language.
BOOL CALLBACK OnLanguage(HMODULE, LPCWSTR type, LPCWSTR name, WORD language, LONG_PTR walk) {
  reinterpret_cast<Walk*>(walk)->entries.push_back({Label(type), Label(name), language});
  return TRUE;
}

BOOL CALLBACK OnName(HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR walk) {
  return EnumResourceLanguagesW(module, type, name, OnLanguage, walk);
}

BOOL CALLBACK OnType(HMODULE module, LPWSTR type, LONG_PTR walk) {
  return EnumResourceNamesW(module, type, OnName, walk);
}

std::vector<Entry> AllResources(HMODULE module) {
  Walk walk;
  // The result is not looked at; an enumeration that stops early shows as missing entries in the
  // caller's list.
  EnumResourceTypesW(module, OnType, reinterpret_cast<LONG_PTR>(&walk));
  std::sort(walk.entries.begin(), walk.entries.end());
  return walk.entries;
}

// The string table block that holds string 16992, as 16 counted strings.
std::wstring StringFromBlock(const std::vector<std::uint8_t>& block, unsigned index) {
  std::size_t offset = 0;
  for (unsigned i = 0; offset + 2 <= block.size(); ++i) {
    // The length counts UTF-16 units, not bytes, and no terminator follows, hence the factor 2. An
    // empty slot is just a zero length word, two bytes long.
    std::size_t length = block[offset] | (block[offset + 1] << 8);
    offset += 2;
    // A length that runs past the block ends the search, and the caller gets "<missing>".
    if (offset + 2 * length > block.size()) break;
    if (i == index) return std::wstring(reinterpret_cast<const wchar_t*>(&block[offset]), length);
    offset += 2 * length;
  }
  return L"<missing>";
}

const wchar_t kAlert[] = L"Spectravelle needs a host that supports version ^1 or later of the filter interface.";

TEST(ResourceLanguageTest, EveryResourceIsJapaneseAndNoneIsMissingOrExtra) {
  ResourceModule module(ModuleUnderTest());
  ASSERT_NE(module.Handle(), nullptr);
  const WORD ja = kJapanese;
  std::vector<Entry> expected = {
      {L"#16", L"#1", ja},     // version block
      {L"#5", L"#101", ja},    // about box
      {L"#5", L"#102", ja},    // filter dialog
      {L"#6", L"#1063", ja},   // strings 16992 to 17007
      {L"AETE", L"#16000", ja},
      {L"PIPL", L"#16000", ja},
  };
  // The order is that of text, not of numbers: "#16" comes before "#5". Both lists are sorted the
  // same way, so this does no harm.
  std::sort(expected.begin(), expected.end());
  std::vector<Entry> found = AllResources(module.Handle());
  ASSERT_EQ(found.size(), expected.size());
  for (std::size_t i = 0; i < found.size(); ++i) {
    EXPECT_EQ(found[i].type, expected[i].type);
    EXPECT_EQ(found[i].name, expected[i].name);
    EXPECT_EQ(found[i].language, expected[i].language) << "resource " << i;
  }
}

TEST(ResourceLanguageTest, HostTooOldAlertIsString16992) {
  ResourceModule module(ModuleUnderTest());
  // Strings are stored in blocks of sixteen, and block numbers start at 1: 16992 / 16 + 1 is 1063,
  // and 16992 % 16 is 0, the first slot.
  std::vector<std::uint8_t> block = module.Bytes(6 /* RT_STRING */, 16992 / 16 + 1);
  ASSERT_FALSE(block.empty());
  EXPECT_EQ(StringFromBlock(block, 16992 % 16), kAlert);
  // A block that ends too soon would give "<missing>" here and fail as well, so all sixteen slots
  // must be present.
  for (unsigned other = 1; other < 16; ++other) EXPECT_EQ(StringFromBlock(block, other), L"") << other;

  // The plug-in loads it without naming a language; Japanese is the only one
  // there, so every locale falls back to it.
  char text[256] = {};
  // The returned count leaves out the terminating null: the alert has 84 characters.
  EXPECT_EQ(LoadStringA(module.Handle(), 16992, text, sizeof text), 84);
  EXPECT_STREQ(text, "Spectravelle needs a host that supports version ^1 or later of the filter interface.");
}

}  // namespace
