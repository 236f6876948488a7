// The two sample formats: 8 bits up to 255, and 16 bits up to 32768, the top
// of the host's 16-bit range (not 32767 or 65535).
#pragma once

#include <cstdint>

constexpr int32_t SampleCeiling(int32_t bytesPerSample) { return bytesPerSample == 1 ? 255 : 32768; }

// The factor that turns a sample into the float the transform reads.
constexpr double SampleScale(int32_t bytesPerSample) {
  return bytesPerSample == 1 ? 1.0 / 255.0 : 1.0 / 32768.0;
}

// The sample stored for plane value v: v x ceiling rounded half away from
// zero, then clamped to 0 .. ceiling.
int32_t SampleFromFloat(float value, int32_t ceiling);
