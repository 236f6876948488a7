// The two sample formats: 8 bits up to 255, and 16 bits up to 32768, the top
// of the host's 16-bit range (not 32767 or 65535).
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

constexpr int32_t SampleCeiling(int32_t bytesPerSample) { return bytesPerSample == 1 ? 255 : 32768; }

// The factor that turns a sample into the float the transform reads.
constexpr double SampleScale(int32_t bytesPerSample) {
  return bytesPerSample == 1 ? 1.0 / 255.0 : 1.0 / 32768.0;
}

// The sample stored for plane value v: v x ceiling rounded half away from
// zero, then clamped to 0 .. ceiling.
int32_t SampleFromFloat(float value, int32_t ceiling);

// A sample as the buffers hold it: one byte, or two in the machine's order at
// any alignment.
inline int32_t LoadSample(const unsigned char* at, int32_t bytesPerSample) {
  if (bytesPerSample == 1) return *at;
  uint16_t sample;
  std::memcpy(&sample, at, sizeof sample);
  return sample;
}

inline void StoreSample(unsigned char* at, int32_t bytesPerSample, int32_t sample) {
  if (bytesPerSample == 1) {
    *at = static_cast<unsigned char>(sample);
    return;
  }
  const uint16_t value = static_cast<uint16_t>(sample);
  std::memcpy(at, &value, sizeof value);
}

// The sample of one frequency: (|im| + |re|) x brightness x 20 in double
// precision, rounded to float, then stored as SampleFromFloat stores it.
inline int32_t SpectrumSample(float re, float im, int brightness, int32_t ceiling) {
  const double sum = double(std::fabs(im)) + double(std::fabs(re));
  return SampleFromFloat(float(sum * brightness * 20.0), ceiling);
}
