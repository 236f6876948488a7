/*
 * Decides from the property list alone whether an image mode is enabled, and lists the enabled
 * modes by putting each mode number through that same decision.
 */
#include "ModeEnabling.h"

#include "EnableExpression.h"

namespace {

constexpr int kModeCount = 16;

}  // namespace

ModeDecision DecideModeEnabled(const PluginProperties& properties, int imageMode) {
  std::string mode = ImageModeName(imageMode);
  if (mode.empty()) return {false, "image mode " + std::to_string(imageMode) + " is unknown"};
  if (properties.hasEnableExpression) {
    EnableResult result =
        EvaluateEnableExpression(properties.enableExpression, {imageMode, ImageModeDepth(imageMode)});
    // An invalid expression refuses the mode; the mode bits are not consulted instead.
    if (!result.valid) return {false, "the plug-in's enable expression is invalid: " + result.error};
    if (!result.enabled) return {false, "the plug-in is not enabled for " + mode + " images"};
    return {true, {}};
  }
  if (properties.hasModes) {
    // Mode 0 is the highest of 16 bits: mode 3 is tested at bit 12, 0x1000.
    if (!(properties.modeBits >> (15 - imageMode) & 1))
      return {false, "the plug-in's mode bits do not include " + mode};
    return {true, {}};
  }
  return {false, "the plug-in declares no image modes"};
}

std::string EnabledModesText(const PluginProperties& properties) {
  std::string text;
  for (int mode = 0; mode < kModeCount; ++mode) {
    // Numbers without a mode name are refused too, so no blank entry gets in.
    if (!DecideModeEnabled(properties, mode).enabled) continue;
    if (!text.empty()) text += ", ";
    text += ImageModeName(mode);
  }
  return text.empty() ? "none" : text;
}
