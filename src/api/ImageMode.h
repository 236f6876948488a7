// What an image mode says about the samples the host delivers.
#pragma once

#include "api/PluginApi.h"

// 16-bit grayscale and 48-bit RGB carry 2 bytes per sample, every other mode 1.
inline int BytesPerSample(int16 imageMode) {
  return imageMode == plugInModeGray16 || imageMode == plugInModeRGB48 ? 2 : 1;
}

// The most planes of a pixel that the filter transforms.
constexpr int MaxTransformedPlanes = 8;

// How many leading planes hold colour and are transformed: one for
// grayscale, three for RGB, every plane (at most eight) of any other mode.
inline int TransformedPlaneCount(int16 imageMode, int planes) {
  int colour = planes;
  if (imageMode == plugInModeGrayScale || imageMode == plugInModeGray16) colour = 1;
  if (imageMode == plugInModeRGBColor || imageMode == plugInModeRGB48) colour = 3;
  if (colour > planes) colour = planes;
  return colour < MaxTransformedPlanes ? colour : MaxTransformedPlanes;
}
