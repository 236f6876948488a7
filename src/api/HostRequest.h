// How the plug-in asks the host for pixels: one rectangle for input, output
// and mask, every plane, full resolution, and padding 255 outside the image.
#pragma once

#include "api/PluginApi.h"

inline void RequestArea(FilterRecord* record, const Rect& area) {
  record->inputRate = FixedOne;
  record->maskRate = FixedOne;
  record->outLoPlane = 0;
  record->inLoPlane = 0;
  record->outHiPlane = int16(record->planes - 1);
  record->inHiPlane = record->outHiPlane;
  record->inputPadding = 255;
  record->outputPadding = record->inputPadding;
  record->maskPadding = record->inputPadding;
  record->inRect = area;
  record->outRect = area;
  record->maskRect = area;
}
