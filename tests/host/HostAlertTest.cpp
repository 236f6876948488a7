// The host-too-old alert as this module shows it: the test program has no
// string table, so string 16992 is missing here.
#include <gtest/gtest.h>

#include <windows.h>

#include "DialogCatcher.h"
#include "host/HostAlert.h"

TEST(HostAlert, AMissingStringShowsAnEmptyMessageWithTheDefaultCaption) {
  DialogCatcher boxes;
  ShowHostAlert(GetModuleHandleA(nullptr), "", "3.0", "");
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_EQ(boxes.texts[0], "");
  EXPECT_FALSE(boxes.captions[0].empty()) << "the system's default caption";
}

TEST(HostAlert, OnlyAHostWithoutAdvanceStateSeesIt) {
  DialogCatcher boxes;
  auto advance = [](void) PSAPI -> OSErr { return 0; };
  EXPECT_TRUE(CheckHostInterface(advance, GetModuleHandleA(nullptr)));
  EXPECT_TRUE(boxes.texts.empty());
  EXPECT_FALSE(CheckHostInterface(nullptr, GetModuleHandleA(nullptr)));
  EXPECT_EQ(boxes.texts.size(), 1u);
}
