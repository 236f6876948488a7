// The version block, read through the version API as Explorer and hosts do,
// and walked by hand for the order of its strings.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ResourceModule.h"

namespace {

// One node of a version resource: its key, its value as text (for string
// nodes) and its children.
struct VersionNode {
  // text stays empty unless the node's type is 1 and it has a value.
  std::wstring key, text;
  std::vector<VersionNode> children;
};

// Rounds up to a multiple of 4: 38 becomes 40, and 40 stays 40.
std::size_t Align4(std::size_t n) { return (n + 3) & ~std::size_t{3}; }

std::uint16_t Word(const std::vector<std::uint8_t>& b, std::size_t at) { return b[at] | b[at + 1] << 8; }

// Reads UTF-16 units up to a zero word or to end, whichever comes first. next is set two bytes
// past the stopping place, which is just behind the terminator when there is one.
std::wstring WideAt(const std::vector<std::uint8_t>& b, std::size_t at, std::size_t end, std::size_t& next) {
  std::wstring s;
  for (; at + 2 <= end && Word(b, at) != 0; at += 2) s.push_back(wchar_t(Word(b, at)));
  next = at + 2;
  return s;
}

// wLength, wValueLength, wType, szKey, padding, value, padding, children.
VersionNode ReadNode(const std::vector<std::uint8_t>& b, std::size_t at) {
  VersionNode node;
  // A node's length covers its children too, so it bounds everything read below.
  std::size_t end = at + Word(b, at);
  std::uint16_t valueLength = Word(b, at + 2), type = Word(b, at + 4);
  std::size_t next = 0;
  node.key = WideAt(b, at + 6, end, next);
  std::size_t value = Align4(next);
  // The value length counts characters for text and bytes for binary data: "1.0.6" with its
  // terminator counts 6 and takes 12 bytes.
  std::size_t valueBytes = type == 1 ? 2 * valueLength : valueLength;
  if (type == 1 && valueLength > 0) node.text = WideAt(b, value, value + valueBytes, next);
  // Offsets count from the start of the block, and so does the alignment. In the root the key ends
  // at 38, the value starts at 40, and its 52 bytes put the first child at 92. Fewer than 6 bytes
  // before end cannot hold a child's three header words, so the loop stops there.
  for (std::size_t child = Align4(value + valueBytes); child + 6 <= end; child = Align4(child + Word(b, child)))
    node.children.push_back(ReadNode(b, child));
  return node;
}

// Turns each char into one wide character, which gives the right path as long as it is ASCII.
std::wstring Widen(const char* path) { return std::wstring(path, path + std::strlen(path)); }

class VersionBlockTest : public ::testing::Test {
 protected:
  // A failed assertion here keeps the test body from running, so the tests can rely on a filled
  // info_.
  void SetUp() override {
    std::wstring path = Widen(ModuleUnderTest());
    DWORD size = GetFileVersionInfoSizeW(path.c_str(), nullptr);
    ASSERT_GT(size, 0u);
    info_.resize(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, info_.data()));
  }

  // The returned pointer points into info_ and is good only while that buffer is left alone.
  // length comes back in bytes for the fixed part and the translation, but in characters for
  // strings.
  template <typename T>
  const T* Query(const wchar_t* path, UINT& length) {
    void* value = nullptr;
    length = 0;
    if (!VerQueryValueW(info_.data(), path, &value, &length)) return nullptr;
    return static_cast<const T*>(value);
  }

  std::vector<std::uint8_t> info_;
};

TEST_F(VersionBlockTest, FixedPartIsVersion1060OfA32BitDll) {
  UINT length = 0;
  const auto* fixed = Query<VS_FIXEDFILEINFO>(L"\\", length);
  ASSERT_NE(fixed, nullptr);
  ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  // Each pair of version numbers shares a 32-bit word, the first in the high half: 1.0 is
  // 0x00010000 and 6.0 is 0x00060000.
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
  EXPECT_EQ(fixed->dwFileVersionLS, 0x00060000u);
  EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
  EXPECT_EQ(fixed->dwProductVersionLS, 0x00060000u);
  EXPECT_EQ(fixed->dwFileFlagsMask, 0x3Fu);
  EXPECT_EQ(fixed->dwFileFlags, 0u);
  EXPECT_EQ(fixed->dwFileOS, 4u);
  EXPECT_EQ(fixed->dwFileType, 2u);
  EXPECT_EQ(fixed->dwFileSubtype, 0u);
  EXPECT_EQ(fixed->dwFileDateMS, 0u);
  EXPECT_EQ(fixed->dwFileDateLS, 0u);
}

TEST_F(VersionBlockTest, OneTranslationJapaneseUnicode) {
  UINT length = 0;
  const auto* translation = Query<WORD>(L"\\VarFileInfo\\Translation", length);
  ASSERT_NE(translation, nullptr);
  // Four bytes are exactly one pair of language and code page, so a second translation would fail
  // here. Written in hex, the pair is the name of the string table, 041104b0.
  ASSERT_EQ(length, 4u);
  EXPECT_EQ(translation[0], 0x0411);
  EXPECT_EQ(translation[1], 0x04B0);
}

TEST_F(VersionBlockTest, StringsAreQueryableUnderTheJapaneseTable) {
  struct Case {
    const wchar_t* key;
    const wchar_t* value;
  } const cases[] = {
      {L"FileDescription", L"Fourier Transform"}, {L"FileVersion", L"1.0.6"},
      {L"InternalName", L"Spectravelle"},          {L"OriginalFilename", L"Spectravelle.8bf"},
      {L"ProductName", L"Spectravelle"},           {L"ProductVersion", L"1.0.6"},
  };
  for (const Case& c : cases) {
    UINT length = 0;
    std::wstring path = std::wstring(L"\\StringFileInfo\\041104b0\\") + c.key;
    const auto* text = Query<wchar_t>(path.c_str(), length);
    ASSERT_NE(text, nullptr) << path;
    EXPECT_EQ(std::wstring(text), c.value) << path;
  }
}

TEST_F(VersionBlockTest, StringTableHoldsTheEightKeysInOrder) {
  ResourceModule module(ModuleUnderTest());
  std::vector<std::uint8_t> block = module.Bytes(16 /* RT_VERSION */, 1);
  ASSERT_GE(block.size(), 6u);
  // The root's own length must span the whole resource, with nothing left over behind it.
  ASSERT_EQ(Word(block, 0), block.size());
  VersionNode root = ReadNode(block, 0);
  EXPECT_EQ(root.key, L"VS_VERSION_INFO");
  // The sizes are asserted before the children are indexed, here and for the string table below.
  ASSERT_EQ(root.children.size(), 2u);
  ASSERT_EQ(root.children[0].key, L"StringFileInfo");
  EXPECT_EQ(root.children[1].key, L"VarFileInfo");
  ASSERT_EQ(root.children[0].children.size(), 1u);
  const VersionNode& table = root.children[0].children[0];
  EXPECT_EQ(table.key, L"041104b0");
  const wchar_t* keys[] = {L"CompanyName",    L"FileDescription",  L"FileVersion", L"InternalName",
                           L"LegalCopyright", L"OriginalFilename", L"ProductName", L"ProductVersion"};
  ASSERT_EQ(table.children.size(), 8u);
  // The version API finds strings by name and says nothing of their order, so the order is checked
  // on the parsed tree.
  for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(table.children[i].key, keys[i]) << i;
  EXPECT_EQ(table.children[0].text, L"");
  // The notice is ours to word; it must name the maker.
  EXPECT_NE(table.children[4].text.find(L"Tavrok"), std::wstring::npos) << "LegalCopyright";
}

}  // namespace
