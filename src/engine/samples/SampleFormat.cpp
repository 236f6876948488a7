#include "engine/samples/SampleFormat.h"

#include <cmath>

int32_t SampleFromFloat(float value, int32_t ceiling) {
  const double v = double(value) * ceiling;
  // Rounded and clamped in double, so that no product is ever out of the
  // integer range, whatever the brightness.
  const double rounded = v >= 0 ? std::trunc(v + 0.5) : std::trunc(v - 0.5);
  if (rounded > ceiling) return ceiling;
  if (rounded < 0) return 0;
  return int32_t(rounded);
}
