// How filterhost decides from 'enbl' and 'mode' whether an image is enabled.
#include <gtest/gtest.h>

#include "ModeEnabling.h"

namespace {

// Leaves the enable expression undeclared, so the bits alone decide until a test adds one.
PluginProperties WithModes(std::uint16_t bits) {
  PluginProperties p;
  p.hasModes = true;
  p.modeBits = bits;
  return p;
}

TEST(ModeEnablingTest, ModeBitsAloneEnableOnly8BitGrayAndRgb) {
  // Mode 0 is the highest of the 16 bits: mode 1 is 0x4000 and mode 3 is 0x1000, together 0x5000.
  // The bit of mode 10, 0x0020, is clear.
  PluginProperties p = WithModes(0x5000);
  EXPECT_EQ(EnabledModesText(p), "GrayScaleMode, RGBMode");
  ModeDecision d = DecideModeEnabled(p, 10);
  EXPECT_FALSE(d.enabled);
  EXPECT_NE(d.reason.find("Gray16Mode"), std::string::npos) << d.reason;
}

TEST(ModeEnablingTest, EnableExpressionOverridesTheModeBits) {
  PluginProperties p = WithModes(0x5000);
  p.hasEnableExpression = true;
  p.enableExpression = "in (PSHOP_ImageMode,GrayScaleMode,RGBMode,Gray16Mode,RGB48Mode)";
  // Modes 10 and 11 are enabled although their bits are clear, so the expression replaces the bits
  // and is not combined with them.
  EXPECT_EQ(EnabledModesText(p), "GrayScaleMode, RGBMode, Gray16Mode, RGB48Mode");

  p.enableExpression = "PSHOP_ImageMode == RGB48Mode";
  EXPECT_TRUE(DecideModeEnabled(p, 11).enabled);
  // The reverse direction: the bit of mode 3 is set, yet the expression leaves it out.
  ModeDecision rgb = DecideModeEnabled(p, 3);
  EXPECT_FALSE(rgb.enabled);
  EXPECT_EQ(rgb.reason, "the plug-in is not enabled for RGBMode images");
}

TEST(ModeEnablingTest, BrokenOrMissingDeclarationsEnableNothing) {
  // With every bit set, falling back to the bits after a broken expression would enable the mode
  // and be noticed.
  PluginProperties broken = WithModes(0xFFFF);
  broken.hasEnableExpression = true;
  broken.enableExpression = "in (PSHOP_ImageMode";
  ModeDecision d = DecideModeEnabled(broken, 3);
  EXPECT_FALSE(d.enabled);
  EXPECT_NE(d.reason.find("invalid"), std::string::npos) << d.reason;
  EXPECT_EQ(EnabledModesText(broken), "none");

  PluginProperties silent;
  EXPECT_FALSE(DecideModeEnabled(silent, 3).enabled);
  // 16 and -1 lie outside the sixteen bits and must be refused even when all are set.
  EXPECT_FALSE(DecideModeEnabled(WithModes(0xFFFF), 16).enabled);
  EXPECT_FALSE(DecideModeEnabled(WithModes(0xFFFF), -1).enabled);
}

}  // namespace
