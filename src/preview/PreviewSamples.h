// Reading the host's interleaved samples and reducing them to the proxy's
// 8 bits.
#pragma once

#include <cstddef>
#include <cstring>

#include "api/PluginApi.h"
#include "engine/samples/SampleFormat.h"

// The sample of plane p at row r, column c of a whole-image buffer whose
// pixels are planes x bytesPerSample bytes apart. 16-bit samples are in the
// machine's byte order.
inline unsigned ReadSample(const void* buffer, int32 rowBytes, int planes, int bytesPerSample,
                           int r, int c, int p) {
  const unsigned char* at = static_cast<const unsigned char*>(buffer) +
                            ptrdiff_t(r) * rowBytes +
                            (ptrdiff_t(c) * planes + p) * bytesPerSample;
  if (bytesPerSample == 1) return *at;
  uint16 sample;
  std::memcpy(&sample, at, sizeof sample);
  return sample;
}

// The host's 16-bit range ends at 32768, which must still give 255.
inline unsigned char EightBitOf16(unsigned sample) {
  return sample >= unsigned(SampleCeiling(2)) ? 255 : static_cast<unsigned char>(sample >> 7);
}

// The mask weight uses the double nearest to 1/255, and the products are
// summed in the order written so that both builds give the same bytes.
inline double MaskWeight(unsigned mask) { return double(mask) * (1.0 / 255.0); }

inline unsigned char Blend8(unsigned in, unsigned src, unsigned mask) {
  const double a = MaskWeight(mask);
  return static_cast<unsigned char>(double(in) * (1.0 - a) + double(src) * a);
}

// 32768 >> 7 is 256, one above the byte range, hence the ceiling.
inline unsigned char Blend16(unsigned in, unsigned src, unsigned mask) {
  const double a = MaskWeight(mask);
  const double x = double(uint16(in) >> 7);
  const double y = double(uint16(src) >> 7);
  const int rounded = int(x * (1.0 - a) + y * a + 0.5);
  return static_cast<unsigned char>(rounded > 255 ? 255 : rounded);
}
