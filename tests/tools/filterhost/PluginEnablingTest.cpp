// How filterhost decides from the property list whether it may run a filter
// on an image: the mode from 'enbl' and 'mode', the filter case from 'fici'.
#include <gtest/gtest.h>

#include "PluginEnabling.h"

namespace {

// Leaves the enable expression unset, so a decision made on these properties rests on the mode
// bits alone.
PluginProperties WithModes(std::uint16_t bits) {
  PluginProperties p;
  p.hasModes = true;
  p.modeBits = bits;
  return p;
}

// Mode 0 is the top bit of the word, so mode n is tested with 0x8000 >> n. 0x5000 is 0x4000 +
// 0x1000, which is mode 1 (gray) and mode 3 (RGB).
TEST(PluginEnablingTest, ModeBitsAloneEnableOnly8BitGrayAndRgb) {
  PluginProperties p = WithModes(0x5000);
  EXPECT_EQ(EnabledModesText(p), "GrayScaleMode, RGBMode");
  EnableDecision d = DecideModeEnabled(p, 10);
  EXPECT_FALSE(d.enabled);
  EXPECT_NE(d.reason.find("Gray16Mode"), std::string::npos) << d.reason;
}

TEST(PluginEnablingTest, EnableExpressionOverridesTheModeBits) {
  PluginProperties p = WithModes(0x5000);
  p.hasEnableExpression = true;
  p.enableExpression = "in (PSHOP_ImageMode,GrayScaleMode,RGBMode,Gray16Mode,RGB48Mode)";
  EXPECT_EQ(EnabledModesText(p), "GrayScaleMode, RGBMode, Gray16Mode, RGB48Mode");

  // The mode bits still allow RGB here, so the refusal of mode 3 shows that the expression
  // replaces the bits and is not added to them.
  p.enableExpression = "PSHOP_ImageMode == RGB48Mode";
  EXPECT_TRUE(DecideModeEnabled(p, 11).enabled);
  EnableDecision rgb = DecideModeEnabled(p, 3);
  EXPECT_FALSE(rgb.enabled);
  EXPECT_EQ(rgb.reason, "the plug-in is not enabled for RGBMode images");
}

// An expression that cannot be parsed refuses every mode, although all the mode bits are set:
// there is no falling back to the bits.
TEST(PluginEnablingTest, BrokenOrMissingDeclarationsEnableNothing) {
  PluginProperties broken = WithModes(0xFFFF);
  broken.hasEnableExpression = true;
  broken.enableExpression = "in (PSHOP_ImageMode";
  EnableDecision d = DecideModeEnabled(broken, 3);
  EXPECT_FALSE(d.enabled);
  EXPECT_NE(d.reason.find("invalid"), std::string::npos) << d.reason;
  EXPECT_EQ(EnabledModesText(broken), "none");

  PluginProperties silent;
  EXPECT_FALSE(DecideModeEnabled(silent, 3).enabled);
  // Modes 16 and -1 lie just outside the sixteen bits, so they must be refused even with every bit
  // set.
  EXPECT_FALSE(DecideModeEnabled(WithModes(0xFFFF), 16).enabled);
  EXPECT_FALSE(DecideModeEnabled(WithModes(0xFFFF), -1).enabled);
}

TEST(PluginEnablingTest, FilterCasesFollowTheirEntries) {
  PluginProperties p;
  // Cases count from 1 and entries from 0, so case 2 reads filterCases[1]. With a count of 2, case
  // 4 has no entry.
  p.filterCaseCount = 2;
  p.filterCases[0] = {1, 1, 1};  // straight data
  p.filterCases[1] = {0, 0, 0};  // cannot filter
  EXPECT_TRUE(DecideFilterCase(p, 1).enabled);
  EnableDecision refused = DecideFilterCase(p, 2);
  EXPECT_FALSE(refused.enabled);
  EXPECT_EQ(refused.reason, "the plug-in cannot filter a flat image with a selection");
  EXPECT_TRUE(DecideFilterCase(p, 4).enabled) << "a case without an entry is straight data";

  p.filterCases[0] = {2, 1, 0};  // black matte
  EXPECT_FALSE(DecideFilterCase(p, 1).enabled);
  // 0 and 8 are the nearest numbers outside the cases 1 to 7.
  EXPECT_FALSE(DecideFilterCase(p, 0).enabled);
  EXPECT_FALSE(DecideFilterCase(p, 8).enabled);
}

}  // namespace
