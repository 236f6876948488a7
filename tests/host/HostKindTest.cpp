/*
 * Checks how a host is recognised from its executable's path: FileNameOfPath cuts off the folders,
 * and DetectHost compares what is left with the known names. The comparison is exact, so the table
 * pairs the accepted spellings with near misses that must give HostOther.
 */
#include <gtest/gtest.h>

#include "host/HostKind.h"

namespace {

struct Case {
  const char* name;
  HostKind kind;
};

const Case cases[] = {
    {"Photoshp.exe", HostPhotoshop},  {"Photoshop.exe", HostPhotoshop},
    {"Fireworks.exe", HostFireworks}, {"AfterFX.exe", HostAfterEffects},
    {"premiere.exe", HostPremiere},
    // Only the exact names count: a letter's case, a prefix or a suffix differs.
    {"photoshop.exe", HostOther},     {"PHOTOSHP.EXE", HostOther},
    {"fireworks.exe", HostOther},     {"Fireworks.EXE", HostOther},
    {"Premiere.exe", HostOther},      {"AfterFx.exe", HostOther},
    {"Photoshop.exe ", HostOther},    {"Photoshop", HostOther},
    {"xPhotoshop.exe", HostOther},    {"", HostOther},
    {"filterhost.exe", HostOther},
};

}  // namespace

TEST(DetectHost, RecognisesExactlyTheKnownExecutables) {
  for (const Case& c : cases) EXPECT_EQ(DetectHost(c.name), c.kind) << '"' << c.name << '"';
  // Null is a valid argument and counts as an unknown host.
  EXPECT_EQ(DetectHost(nullptr), HostOther);
}

TEST(DetectHost, TakesTheNameBehindTheLastBackslash) {
  EXPECT_STREQ(FileNameOfPath("C:\\Program Files\\Adobe\\Photoshop.exe"), "Photoshop.exe");
  EXPECT_STREQ(FileNameOfPath("premiere.exe"), "premiere.exe");
  // Nothing follows the last backslash, so the name is empty, which DetectHost takes for
  // HostOther.
  EXPECT_STREQ(FileNameOfPath("C:\\dir\\"), "");
  // Forward slashes are no separators for this purpose.
  EXPECT_STREQ(FileNameOfPath("C:/x/Fireworks.exe"), "C:/x/Fireworks.exe");
  // Both steps together, as a full path needs them: DetectHost does not cut off folders in any
  // case tested here.
  EXPECT_EQ(DetectHost(FileNameOfPath("D:\\Apps\\Fireworks.exe")), HostFireworks);
}
