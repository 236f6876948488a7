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

// The image as the preview asks for it and reads it: rows and columns from
// 0, none for a negative size.
inline Rect WholeImage(const FilterRecord& record) {
  return Rect{0, 0, record.imageSize.v > 0 ? record.imageSize.v : int16(0),
              record.imageSize.h > 0 ? record.imageSize.h : int16(0)};
}

// What is filtered: the part of filterRect inside the image, or all zeros
// when they do not meet. A reversed rectangle counts with its sides
// swapped, as the preview shows it. Pixels outside the image do not exist,
// and the preview shows none of them either.
inline Rect FilterAreaInImage(const FilterRecord& record) {
  const Rect& f = record.filterRect;
  int16 top = f.top < f.bottom ? f.top : f.bottom;
  int16 bottom = f.top < f.bottom ? f.bottom : f.top;
  int16 left = f.left < f.right ? f.left : f.right;
  int16 right = f.left < f.right ? f.right : f.left;
  if (top < 0) top = 0;
  if (left < 0) left = 0;
  if (bottom > record.imageSize.v) bottom = record.imageSize.v;
  if (right > record.imageSize.h) right = record.imageSize.h;
  if (top >= bottom || left >= right) return Rect{0, 0, 0, 0};
  return Rect{top, left, bottom, right};
}
