// What an image mode says about the samples the host delivers.
#pragma once

#include "api/PluginApi.h"

// 16-bit grayscale and 48-bit RGB carry 2 bytes per sample, every other mode 1.
inline int BytesPerSample(int16 imageMode) {
  return imageMode == plugInModeGray16 || imageMode == plugInModeRGB48 ? 2 : 1;
}
