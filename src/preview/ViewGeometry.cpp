#include "preview/ViewGeometry.h"

#include <cmath>
#include <utility>

#include "preview/PreviewNumbers.h"

double ZoomFactor(const InstanceData* instance) {
  const int z = instance->zoomLevel;
  return z > 0 ? double(z) : 1.0 / double(2 - z);
}

namespace {

// One axis of the visible rectangle. The extent is computed wide: a proxy
// zoomed out hundreds of levels spans more than 16 bits, and a wrapped extent
// would put the rectangle inside the image with sampling running past it.
void VisibleAxis(double factor, int proxy, int size, double centre, int16* low, int16* high) {
  const int64 extent = int64(std::ceil(double(proxy) * factor));
  int64 first;
  if (extent > size) {
    // The image is centred in the view; an odd excess goes below it.
    first = Halved(size - extent);
  } else {
    first = RoundedToInt64(centre - double(Halved(extent)));
    if (first < 0) first = 0;
    if (first + extent > size) first = size - extent;
  }
  *low = SaturatedInt16(first);
  *high = SaturatedInt16(first + extent);
}

void PanAxis(double factor, int proxy, int size, int delta, double* centre) {
  const double extent = double(proxy) * factor;
  if (extent > size) {
    *centre = double(Halved(size));
    return;
  }
  const int16 lowest = TruncatedToInt16(0.5 * extent);
  const int16 highest = TruncatedToInt16(double(size) - 0.5 * extent);
  double moved = *centre - double(delta) * factor;
  if (moved < lowest) moved = lowest;
  if (moved > highest) moved = highest;
  *centre = moved;
}

Rect Normalised(const Rect& r) {
  Rect n = r;
  if (n.left > n.right) std::swap(n.left, n.right);
  if (n.top > n.bottom) std::swap(n.top, n.bottom);
  return n;
}

void IntersectAxis(int16 lowA, int16 highA, int16 lowB, int16 highB, int16* low, int16* high) {
  *low = lowA > lowB ? lowA : lowB;
  *high = highA < highB ? highA : highB;
  if (*low >= *high) *low = *high = 0;
}

}  // namespace

void VisibleSourceRect(const InstanceData* instance, Rect* visible) {
  const FilterRecord* record = instance->filterRecord;
  const double factor = ZoomFactor(instance);
  VisibleAxis(factor, ProxyHeight(instance), record->imageSize.v, instance->centreRow,
              &visible->top, &visible->bottom);
  VisibleAxis(factor, ProxyWidth(instance), record->imageSize.h, instance->centreColumn,
              &visible->left, &visible->right);
}

void PanBy(InstanceData* instance, int dx, int dy) {
  const FilterRecord* record = instance->filterRecord;
  const double factor = ZoomFactor(instance);
  PanAxis(factor, ProxyHeight(instance), record->imageSize.v, dy, &instance->centreRow);
  PanAxis(factor, ProxyWidth(instance), record->imageSize.h, dx, &instance->centreColumn);
}

void RectIntersection(Rect* result, const Rect* a, const Rect* b) {
  // The inputs may alias the result.
  const Rect first = Normalised(*a);
  const Rect second = Normalised(*b);
  IntersectAxis(first.left, first.right, second.left, second.right, &result->left, &result->right);
  IntersectAxis(first.top, first.bottom, second.top, second.bottom, &result->top, &result->bottom);
}
