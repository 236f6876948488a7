/*
 * Checks how placeholders ^0 to ^2 in an alert message are replaced by three texts and how the
 * result is cut to its buffer. The tests mostly go through one helper, which puts guard bytes
 * behind the buffer and checks them on each call.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/AlertText.h"

namespace {

std::string Substitute(const std::string& message, const char* t0 = "", const char* t1 = "3.0",
                       const char* t2 = "", std::size_t size = AlertTextSize) {
  const char* const texts[3] = {t0, t1, t2};
  std::string out(size + 16, '#');  // guard bytes behind the buffer
  SubstitutePlaceholders(message.c_str(), texts, &out[0], size);
  EXPECT_EQ(out.substr(size), std::string(16, '#')) << "wrote past the buffer";
  return std::string(out.c_str());
}

struct Case {
  const char* message;
  const char* expected;
};

// Unknown placeholders and a trailing caret stay as they are; in "^^1" the first caret is kept and
// the second begins a placeholder.
const Case cases[] = {
    {"needs version ^1 or later", "needs version 3.0 or later"},
    {"^0^1^2", "3.0"},
    {"a ^3 b ^x c ^", "a ^3 b ^x c ^"},
    {"^^1", "^3.0"},
    {"", ""},
    {"no placeholder", "no placeholder"},
};

}  // namespace

TEST(AlertText, ReplacesPlaceholdersAndLeavesOtherCarets) {
  for (const Case& c : cases) EXPECT_EQ(Substitute(c.message), c.expected) << c.message;
}

TEST(AlertText, TextsGoToTheirOwnPlaceholders) {
  EXPECT_EQ(Substitute("^2-^1-^0", "a", "b", "c"), "c-b-a");
  // Null texts count as empty.
  const char* const texts[3] = {nullptr, nullptr, nullptr};
  char out[8];
  SubstitutePlaceholders("x^0y", texts, out, sizeof out);
  EXPECT_STREQ(out, "xy");
}

TEST(AlertText, A255CharacterMessageFitsExactly) {
  std::string message(255, 'm');
  EXPECT_EQ(Substitute(message), message);
}

TEST(AlertText, LongerMessagesAreCutAt255Characters) {
  EXPECT_EQ(Substitute(std::string(400, 'm')), std::string(255, 'm'));
  // A placeholder near the end grows the text past the bound.
  std::string message = std::string(253, 'm') + "^1";
  // 253 letters and "3.0" make 256 characters, one too many, so the 0 is dropped.
  EXPECT_EQ(Substitute(message), std::string(253, 'm') + "3.");
  std::string longText(300, 't');
  EXPECT_EQ(Substitute("^0^0", longText.c_str()), std::string(255, 't'));
}

TEST(AlertText, TinyBuffersStayTerminated) {
  EXPECT_EQ(Substitute("abc", "", "3.0", "", 1), "");
  // Three bytes hold two characters and the terminator.
  EXPECT_EQ(Substitute("^1", "", "3.0", "", 3), "3.");
}
