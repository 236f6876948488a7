/*
 * Turns a parsed property list into yes-or-no answers with a reason in words, one for an image
 * mode and one for a filter case. Both deciders return at the first obstacle, and an enabled
 * result carries an empty reason. The list of enabled modes is built by asking the mode decider
 * about each mode in turn, so the listing and the decision for an image cannot disagree.
 */
#include "PluginEnabling.h"

#include "EnableExpression.h"

namespace {

constexpr int kModeCount = 16;
constexpr int kStraightData = 1;

const char* const kFilterCaseNames[kFilterCaseCount] = {
    "a flat image without selection",          "a flat image with a selection",
    "a floating selection",                    "editable transparency without selection",
    "editable transparency with a selection",  "protected transparency without selection",
    "protected transparency with a selection"};

}  // namespace

EnableDecision DecideModeEnabled(const PluginProperties& properties, int imageMode) {
  std::string mode = ImageModeName(imageMode);
  if (mode.empty()) return {false, "image mode " + std::to_string(imageMode) + " is unknown"};
  if (properties.hasEnableExpression) {
    EnableResult result =
        EvaluateEnableExpression(properties.enableExpression, {imageMode, ImageModeDepth(imageMode)});
    // An expression that cannot be evaluated refuses the mode; the mode bits are not consulted as
    // a fallback.
    if (!result.valid) return {false, "the plug-in's enable expression is invalid: " + result.error};
    if (!result.enabled) return {false, "the plug-in is not enabled for " + mode + " images"};
    return {true, {}};
  }
  if (properties.hasModes) {
    // Mode 0 sits in the top bit, so bits of 0x9000 enable modes 0 and 3.
    if (!(properties.modeBits >> (15 - imageMode) & 1))
      return {false, "the plug-in's mode bits do not include " + mode};
    return {true, {}};
  }
  return {false, "the plug-in declares no image modes"};
}

EnableDecision DecideFilterCase(const PluginProperties& properties, int filterCase) {
  if (filterCase < 1 || filterCase > kFilterCaseCount)
    return {false, "filter case " + std::to_string(filterCase) + " is unknown"};
  // Without an entry hosts present every case as straight data.
  if (filterCase > properties.filterCaseCount) return {true, {}};
  // Cases count from 1, the array from 0. The test above keeps out entries the list did not
  // supply, whose zero defaults would read as a refusal.
  const FilterCaseInfo& info = properties.filterCases[filterCase - 1];
  std::string what = kFilterCaseNames[filterCase - 1];
  if (info.inputHandling == 0 || info.outputHandling == 0)
    return {false, "the plug-in cannot filter " + what};
  if (info.inputHandling != kStraightData || info.outputHandling != kStraightData)
    return {false, "the plug-in wants " + what + " matted, which filterhost does not do"};
  return {true, {}};
}

std::string EnabledModesText(const PluginProperties& properties) {
  std::string text;
  for (int mode = 0; mode < kModeCount; ++mode) {
    if (!DecideModeEnabled(properties, mode).enabled) continue;
    if (!text.empty()) text += ", ";
    text += ImageModeName(mode);
  }
  return text.empty() ? "none" : text;
}
