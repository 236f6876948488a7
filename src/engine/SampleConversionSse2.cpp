// ReadPlanes and WritePlanes with the conversion of four samples at a time in
// SSE2 doubles.
// Clamping before the truncation gives SampleFromFloat's sample for every
// float: a rounded value above the ceiling becomes the ceiling, and anything
// below a half (NaN too, which max turns into 0) becomes 0.
#include <emmintrin.h>

#include <cstring>

#include "engine/LineKernel.h"
#include "engine/RenderSteps.h"

namespace {

constexpr int Chunk = 256;

// Samples of `count` floats into whole numbers 0 .. ceiling.
void ConvertChunk(const float* values, int count, double ceiling, int32_t* samples) {
  const __m128d scale = _mm_set1_pd(ceiling);
  const __m128d half = _mm_set1_pd(0.5);
  const __m128d zero = _mm_setzero_pd();
  int c = 0;
  for (; c + 4 <= count; c += 4) {
    const __m128 v = _mm_loadu_ps(values + c);
    __m128d low = _mm_add_pd(_mm_mul_pd(_mm_cvtps_pd(v), scale), half);
    __m128d high = _mm_add_pd(_mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(v, v)), scale), half);
    low = _mm_min_pd(_mm_max_pd(low, zero), scale);
    high = _mm_min_pd(_mm_max_pd(high, zero), scale);
    const __m128i n = _mm_unpacklo_epi64(_mm_cvttpd_epi32(low), _mm_cvttpd_epi32(high));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(samples + c), n);
  }
  for (; c < count; ++c) samples[c] = SampleFromFloat(values[c], int32_t(ceiling));
}

void StoreChunk(unsigned char* at, ptrdiff_t pixelBytes, int bytes, const int32_t* samples,
                int count) {
  if (bytes == 1) {
    for (int c = 0; c < count; ++c) at[c * pixelBytes] = static_cast<unsigned char>(samples[c]);
    return;
  }
  for (int c = 0; c < count; ++c) {
    const uint16_t value = static_cast<uint16_t>(samples[c]);
    std::memcpy(at + c * pixelBytes, &value, sizeof value);
  }
}

void CopyThrough(const unsigned char* from, unsigned char* to, ptrdiff_t pixelBytes, int bytes,
                 int32_t width, int32_t ceiling) {
  for (int32_t c = 0; c < width; ++c, from += pixelBytes, to += pixelBytes) {
    if (bytes == 1) {
      *to = *from;
      continue;
    }
    uint16_t value;
    std::memcpy(&value, from, sizeof value);
    if (value > ceiling) value = static_cast<uint16_t>(ceiling);
    std::memcpy(to, &value, sizeof value);
  }
}

int32_t SampleAt(const unsigned char* at, int bytes) {
  if (bytes == 1) return *at;
  uint16_t value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

// One plane of a row into floats, sample x factor in double as ReadPlanes.
void ReadRow(const unsigned char* at, ptrdiff_t pixelBytes, int bytes, int32_t width,
             double factor, float* values) {
  const __m128d f = _mm_set1_pd(factor);
  int32_t c = 0;
  for (; c + 4 <= width; c += 4, at += 4 * pixelBytes) {
    const __m128i n = _mm_setr_epi32(SampleAt(at, bytes), SampleAt(at + pixelBytes, bytes),
                                     SampleAt(at + 2 * pixelBytes, bytes),
                                     SampleAt(at + 3 * pixelBytes, bytes));
    const __m128 low = _mm_cvtpd_ps(_mm_mul_pd(_mm_cvtepi32_pd(n), f));
    const __m128 high = _mm_cvtpd_ps(_mm_mul_pd(_mm_cvtepi32_pd(_mm_srli_si128(n, 8)), f));
    _mm_storeu_ps(values + c, _mm_movelh_ps(low, high));
  }
  for (; c < width; ++c, at += pixelBytes) values[c] = float(SampleAt(at, bytes) * factor);
}

}  // namespace

void ReadPlaneSse2(const SampleLayout& layout, int plane, float* buffer) {
  const int bytes = layout.bytesPerSample;
  const double factor = bytes == 1 ? 1.0 / 255.0 : 1.0 / 32768.0;
  const ptrdiff_t pixelBytes = ptrdiff_t(layout.planes) * bytes;
  for (int32_t r = 0; r < layout.height; ++r) {
    const unsigned char* source = layout.inData + (layout.top + r) * layout.inRowBytes +
                                  layout.left * layout.inColumnBytes + plane * bytes;
    ReadRow(source, pixelBytes, bytes, layout.width, factor, buffer + size_t(r) * layout.width);
  }
}

void WritePlanesSse2(const SampleLayout& layout, const float* const* buffers, int bufferCount) {
  const int bytes = layout.bytesPerSample;
  const int32_t ceiling = bytes == 1 ? 255 : 32768;
  const ptrdiff_t pixelBytes = ptrdiff_t(layout.planes) * bytes;
  int32_t samples[Chunk];
  for (int32_t r = 0; r < layout.height; ++r) {
    const int32_t row = layout.top + r;
    const unsigned char* source =
        layout.inData + row * layout.inRowBytes + layout.left * layout.inColumnBytes;
    unsigned char* target =
        layout.outData + row * layout.outRowBytes + layout.left * layout.outColumnBytes;
    const size_t first = size_t(r) * size_t(layout.width);
    for (int p = 0; p < layout.planes; ++p) {
      if (p >= bufferCount) {
        CopyThrough(source + p * bytes, target + p * bytes, pixelBytes, bytes, layout.width, ceiling);
        continue;
      }
      for (int32_t c = 0; c < layout.width; c += Chunk) {
        const int count = layout.width - c < Chunk ? layout.width - c : Chunk;
        ConvertChunk(buffers[p] + first + c, count, double(ceiling), samples);
        StoreChunk(target + c * pixelBytes + p * bytes, pixelBytes, bytes, samples, count);
      }
    }
  }
}
