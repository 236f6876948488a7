// ReadPlanes of one plane, with the conversion of four samples at a time in
// SSE2 doubles.
#include <emmintrin.h>

#include <cstring>

#include "engine/samples/SampleFormat.h"
#include "engine/kernels/VectorSampleSteps.h"

namespace {

// One plane of a row into floats, sample x factor in double as ReadPlanes.
// Four samples as whole numbers; a plane of its own is loaded at once.
inline __m128i FourSamples(const unsigned char* at, ptrdiff_t pixelBytes, int bytes) {
  const __m128i zero = _mm_setzero_si128();
  if (pixelBytes == 1 && bytes == 1) {
    int32_t four;
    std::memcpy(&four, at, sizeof four);
    return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(four), zero), zero);
  }
  if (pixelBytes == 2 && bytes == 2)
    return _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(at)), zero);
  return _mm_setr_epi32(LoadSample(at, bytes), LoadSample(at + pixelBytes, bytes),
                        LoadSample(at + 2 * pixelBytes, bytes), LoadSample(at + 3 * pixelBytes, bytes));
}

void ReadRow(const unsigned char* at, ptrdiff_t pixelBytes, int bytes, int32_t width,
             double factor, float* values) {
  const __m128d f = _mm_set1_pd(factor);
  int32_t c = 0;
  for (; c + 4 <= width; c += 4, at += 4 * pixelBytes) {
    const __m128i n = FourSamples(at, pixelBytes, bytes);
    const __m128 low = _mm_cvtpd_ps(_mm_mul_pd(_mm_cvtepi32_pd(n), f));
    const __m128 high = _mm_cvtpd_ps(_mm_mul_pd(_mm_cvtepi32_pd(_mm_srli_si128(n, 8)), f));
    _mm_storeu_ps(values + c, _mm_movelh_ps(low, high));
  }
  for (; c < width; ++c, at += pixelBytes) values[c] = float(LoadSample(at, bytes) * factor);
}

}  // namespace

void ReadPlaneRowsSse2(const SampleLayout& layout, int plane, int32_t first, int32_t count,
                       float* buffer) {
  const int bytes = layout.bytesPerSample;
  const double factor = SampleScale(bytes);
  const ptrdiff_t pixelBytes = ptrdiff_t(layout.planes) * bytes;
  for (int32_t r = first; r < first + count; ++r) {
    const unsigned char* source = InputRow(layout, layout.top + r) + plane * bytes;
    ReadRow(source, pixelBytes, bytes, layout.width, factor, buffer + size_t(r) * layout.width);
  }
}
