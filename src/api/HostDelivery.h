// What the host delivered: whether its buffers hold an area the plug-in
// reads and writes, and the column strides a host may leave out. Only the
// record's fields are read, never a buffer, so that every layer may check a
// delivery before it touches one.
#pragma once

#include "api/ImageMode.h"
#include "api/PluginApi.h"

// The buffers of a delivery that a check looks at.
enum DeliveredBuffers : int {
  DeliveredInput = 1,
  DeliveredOutput = 2,
  DeliveredMask = 4,
};

inline bool AreaEmpty(const Rect& area) { return area.bottom <= area.top || area.right <= area.left; }

// The rows or columns from low to high; none when reversed.
inline int64 DeliveredExtent(int16 low, int16 high) { return high > low ? int64(high) - low : 0; }

inline int64 DeliveredPlanes(int16 lo, int16 hi) { return hi >= lo ? int64(hi) - lo + 1 : 0; }

// One buffer of the delivery: its rectangle, the planes it holds, and its
// row stride against the row it was delivered with.
inline bool DeliveredBufferHolds(const Rect& delivered, int64 planes, int64 sampleBytes,
                                 int32 rowBytes, const Rect& area) {
  if (area.bottom > DeliveredExtent(delivered.top, delivered.bottom) ||
      area.right > DeliveredExtent(delivered.left, delivered.right))
    return false;
  const int64 stride = rowBytes < 0 ? -int64(rowBytes) : int64(rowBytes);
  return stride >= DeliveredExtent(delivered.left, delivered.right) * planes * sampleBytes;
}

// Whether the buffers the host delivered hold what the plug-in reads and
// writes of `area` (in the buffers' own rows and columns): the area lies
// inside each buffer's rectangle, each holds every plane the record counts,
// and each row stride, in magnitude, holds a delivered row: the rectangle's
// width times the planes delivered in that buffer times the bytes of a
// sample (one byte a pixel for the mask). Negative strides, rows bottom up,
// are as good as positive ones. An empty area is always held.
inline bool DeliveryHolds(const FilterRecord& record, const Rect& area, int buffers) {
  if (AreaEmpty(area)) return true;
  if (area.top < 0 || area.left < 0) return false;
  const int64 bytes = BytesPerSample(record.imageMode);
  const int64 planes = record.planes > 0 ? record.planes : 0;
  if ((buffers & DeliveredInput) != 0) {
    const int64 delivered = DeliveredPlanes(record.inLoPlane, record.inHiPlane);
    if (delivered < planes ||
        !DeliveredBufferHolds(record.inRect, delivered, bytes, record.inRowBytes, area))
      return false;
  }
  if ((buffers & DeliveredOutput) != 0) {
    const int64 delivered = DeliveredPlanes(record.outLoPlane, record.outHiPlane);
    if (delivered < planes ||
        !DeliveredBufferHolds(record.outRect, delivered, bytes, record.outRowBytes, area))
      return false;
  }
  return (buffers & DeliveredMask) == 0 ||
         DeliveredBufferHolds(record.maskRect, 1, 1, record.maskRowBytes, area);
}

// Fills in column strides that the host left at 0 or below: interleaved
// pixels of all planes.
inline void DefaultColumnBytes(FilterRecord* record) {
  const int32 pixelBytes = int32(record->planes) * BytesPerSample(record->imageMode);
  if (record->inColumnBytes <= 0) record->inColumnBytes = pixelBytes;
  if (record->outColumnBytes <= 0) record->outColumnBytes = pixelBytes;
}
