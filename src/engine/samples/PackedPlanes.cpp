// The interleaving of the colour planes' packed samples into outData, with
// the planes that pass through copied beside them.
#include <cstring>

#include "engine/samples/SampleFormat.h"
#include "engine/kernels/VectorSampleSteps.h"

namespace {

// One plane of a row from its packed samples into the interleaved pixels.
void ScatterRow(const unsigned char* from, unsigned char* to, ptrdiff_t pixelBytes, int bytes,
                int32_t width) {
  // With a single plane the samples are already contiguous in the target, so the row is copied
  // whole.
  if (pixelBytes == bytes) {
    std::memcpy(to, from, size_t(width) * size_t(bytes));
    return;
  }
  if (bytes == 1) {
    for (int32_t c = 0; c < width; ++c) to[c * pixelBytes] = from[c];
    return;
  }
  // Two-byte samples from here on; memcpy needs no alignment of either pointer.
  for (int32_t c = 0; c < width; ++c) std::memcpy(to + c * pixelBytes, from + 2 * c, 2);
}

// Carries one plane of a row from input to output at the same pixel stride, storing any sample
// above the ceiling as the ceiling.
void CopyThrough(const unsigned char* from, unsigned char* to, ptrdiff_t pixelBytes, int bytes,
                 int32_t width, int32_t ceiling) {
  for (int32_t c = 0; c < width; ++c, from += pixelBytes, to += pixelBytes) {
    const int32_t sample = LoadSample(from, bytes);
    StoreSample(to, bytes, sample > ceiling ? ceiling : sample);
  }
}

}  // namespace

void WritePackedRows(const SampleLayout& layout, const unsigned char* const* packed,
                     int packedCount, int32_t first, int32_t count) {
  const int bytes = layout.bytesPerSample;
  const int32_t ceiling = SampleCeiling(bytes);
  // With 4 planes of 2 bytes a pixel takes 8 bytes, so plane 1 has its samples at bytes 2, 10, 18
  // and so on.
  const ptrdiff_t pixelBytes = ptrdiff_t(layout.planes) * bytes;
  const size_t rowBytes = size_t(layout.width) * size_t(bytes);
  for (int32_t r = first; r < first + count; ++r) {
    // Packed rows count from the top of the area, while the input and output rows are looked up
    // with layout.top added; r and row must not be interchanged.
    const int32_t row = layout.top + r;
    const unsigned char* source = InputRow(layout, row);
    unsigned char* target = OutputRow(layout, row);
    for (int p = 0; p < layout.planes; ++p) {
      if (p < packedCount) {
        ScatterRow(packed[p] + size_t(r) * rowBytes, target + p * bytes, pixelBytes, bytes,
                   layout.width);
      } else {
        CopyThrough(source + p * bytes, target + p * bytes, pixelBytes, bytes, layout.width,
                    ceiling);
      }
    }
  }
}
