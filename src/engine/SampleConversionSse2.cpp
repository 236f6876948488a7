// ReadPlanes with the conversion of four samples at a time in SSE2 doubles,
// and the interleaving of the planes' packed samples into outData.
#include <emmintrin.h>

#include <cstring>

#include "engine/LineKernel.h"
#include "engine/RenderSteps.h"

namespace {

// One plane of a row from its packed samples into the interleaved pixels.
void ScatterRow(const unsigned char* from, unsigned char* to, ptrdiff_t pixelBytes, int bytes,
                int32_t width) {
  // With a single plane the pixels have no gaps, so the packed row is copied whole.
  if (pixelBytes == bytes) {
    std::memcpy(to, from, size_t(width) * size_t(bytes));
    return;
  }
  if (bytes == 1) {
    for (int32_t c = 0; c < width; ++c) to[c * pixelBytes] = from[c];
    return;
  }
  // Writes only this plane's two bytes of each pixel, leaving the other planes' bytes alone;
  // copying bytes needs no alignment.
  for (int32_t c = 0; c < width; ++c) std::memcpy(to + c * pixelBytes, from + 2 * c, 2);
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
    // Same limit as in WritePlanes, so 40000 becomes 32768; 8-bit samples cannot exceed theirs and
    // skip this.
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
// Four samples as whole numbers; a plane of its own is loaded at once.
inline __m128i FourSamples(const unsigned char* at, ptrdiff_t pixelBytes, int bytes) {
  // Interleaving with zeros widens the samples as unsigned numbers, so 200 or 40000 does not turn
  // negative.
  const __m128i zero = _mm_setzero_si128();
  if (pixelBytes == 1 && bytes == 1) {
    // Loads exactly four bytes, so the last group of a row reads nothing beyond it. Bytes 1, 2, 3,
    // 4 become four 32-bit lanes in that order.
    int32_t four;
    std::memcpy(&four, at, sizeof four);
    return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(four), zero), zero);
  }
  if (pixelBytes == 2 && bytes == 2)
    return _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(at)), zero);
  // With other planes in between, each sample is fetched on its own; the first goes to the lowest
  // lane, as in the loads above.
  return _mm_setr_epi32(SampleAt(at, bytes), SampleAt(at + pixelBytes, bytes),
                        SampleAt(at + 2 * pixelBytes, bytes), SampleAt(at + 3 * pixelBytes, bytes));
}

void ReadRow(const unsigned char* at, ptrdiff_t pixelBytes, int bytes, int32_t width,
             double factor, float* values) {
  const __m128d f = _mm_set1_pd(factor);
  int32_t c = 0;
  // A width of 10 takes two groups of four here and leaves two samples to the scalar loop.
  for (; c + 4 <= width; c += 4, at += 4 * pixelBytes) {
    const __m128i n = FourSamples(at, pixelBytes, bytes);
    const __m128 low = _mm_cvtpd_ps(_mm_mul_pd(_mm_cvtepi32_pd(n), f));
    // The conversion to double takes only the two lowest lanes, so samples 2 and 3 are shifted
    // down by 8 bytes first; the two halves are joined again for the store.
    const __m128 high = _mm_cvtpd_ps(_mm_mul_pd(_mm_cvtepi32_pd(_mm_srli_si128(n, 8)), f));
    _mm_storeu_ps(values + c, _mm_movelh_ps(low, high));
  }
  // Multiplies in double and rounds once, as the vector loop does, so a sample's float does not
  // depend on its column.
  for (; c < width; ++c, at += pixelBytes) values[c] = float(SampleAt(at, bytes) * factor);
}

}  // namespace

// Rows count from the top of the area, and buffer is the start of the whole plane, not of the
// piece: with width 100, first 200 writes from float 20000 on. Separate row ranges therefore fill
// separate parts of one buffer.
void ReadPlaneRowsSse2(const SampleLayout& layout, int plane, int32_t first, int32_t count,
                       float* buffer) {
  const int bytes = layout.bytesPerSample;
  // Must stay equal to the factors in FloatFromSample, or the floats would differ from those of
  // ReadPlanes.
  const double factor = bytes == 1 ? 1.0 / 255.0 : 1.0 / 32768.0;
  const ptrdiff_t pixelBytes = ptrdiff_t(layout.planes) * bytes;
  for (int32_t r = first; r < first + count; ++r) {
    const unsigned char* source = layout.inData + (layout.top + r) * layout.inRowBytes +
                                  layout.left * layout.inColumnBytes + plane * bytes;
    ReadRow(source, pixelBytes, bytes, layout.width, factor, buffer + size_t(r) * layout.width);
  }
}

// The packed planes hold finished samples, which are stored without another clamp. Planes from
// packedCount on come from inData.
void WritePackedPlanesSse2(const SampleLayout& layout, const unsigned char* const* packed,
                           int packedCount) {
  const int bytes = layout.bytesPerSample;
  const int32_t ceiling = bytes == 1 ? 255 : 32768;
  const ptrdiff_t pixelBytes = ptrdiff_t(layout.planes) * bytes;
  // Packed rows follow one another without padding, whatever the strides of the host's buffers.
  const size_t rowBytes = size_t(layout.width) * size_t(bytes);
  for (int32_t r = 0; r < layout.height; ++r) {
    const int32_t row = layout.top + r;
    const unsigned char* source =
        layout.inData + row * layout.inRowBytes + layout.left * layout.inColumnBytes;
    unsigned char* target =
        layout.outData + row * layout.outRowBytes + layout.left * layout.outColumnBytes;
    for (int p = 0; p < layout.planes; ++p) {
      if (p < packedCount) {
        // In 8-bit RGB, plane 1 starts at byte 1 and fills bytes 1, 4, 7 and so on of the row.
        ScatterRow(packed[p] + size_t(r) * rowBytes, target + p * bytes, pixelBytes, bytes,
                   layout.width);
      } else {
        CopyThrough(source + p * bytes, target + p * bytes, pixelBytes, bytes, layout.width,
                    ceiling);
      }
    }
  }
}
