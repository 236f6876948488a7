// The integer conventions of the preview model: halves rounded away from
// zero, integers halved toward zero, and 16-bit results that saturate rather
// than wrap when a view far beyond the image would not fit.
#pragma once

#include <cmath>
#include <cstdint>

#include "api/InstanceData.h"

// Wide enough for any product of proxy size and zoom level.
inline int64 RoundedToInt64(double x) {
  constexpr double limit = 9.0e18;
  if (!(x > -limit)) return x != x ? 0 : -int64(limit);
  if (x > limit) return int64(limit);
  return int64(std::trunc(x >= 0.0 ? x + 0.5 : x - 0.5));
}

inline int64 Halved(int64 x) { return x / 2; }

inline int16 SaturatedInt16(int64 x) {
  if (x < INT16_MIN) return INT16_MIN;
  if (x > INT16_MAX) return INT16_MAX;
  return int16(x);
}

inline int16 TruncatedToInt16(double x) {
  if (!(x > double(INT16_MIN))) return x != x ? 0 : INT16_MIN;
  if (x > double(INT16_MAX)) return INT16_MAX;
  return int16(x);
}

inline int ProxyWidth(const InstanceData* instance) {
  return int(instance->proxyRect.right) - int(instance->proxyRect.left);
}

inline int ProxyHeight(const InstanceData* instance) {
  return int(instance->proxyRect.bottom) - int(instance->proxyRect.top);
}
