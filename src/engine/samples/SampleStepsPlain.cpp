// The sample steps of the vector render for processors without SSE2
// (ARM64): the scalar steps' own loops, which the compiler vectorizes for
// NEON, so that each float and each sample is theirs by construction.
#include <cmath>
#include <cstring>

#include "engine/kernels/VectorSampleSteps.h"
#include "engine/samples/SampleFormat.h"

void ReadPlaneRowsPlain(const SampleLayout& layout, int plane, int32_t first, int32_t count,
                        float* buffer) {
  const int bytes = layout.bytesPerSample;
  const double factor = SampleScale(bytes);
  const ptrdiff_t pixelBytes = ptrdiff_t(layout.planes) * bytes;
  for (int32_t r = first; r < first + count; ++r) {
    const unsigned char* at = InputRow(layout, layout.top + r) + plane * bytes;
    float* values = buffer + size_t(r) * layout.width;
    for (int32_t c = 0; c < layout.width; ++c, at += pixelBytes)
      values[c] = float(LoadSample(at, bytes) * factor);
  }
}

void StoreStripSamplesPlain(const float* re, const float* im, ptrdiff_t stride, int32_t rows,
                            int32_t columns, int brightness, int bytesPerSample,
                            unsigned char* out, ptrdiff_t outRowBytes) {
  const int32_t ceiling = SampleCeiling(bytesPerSample);
  for (int32_t r = 0; r < rows; ++r) {
    const float* rowRe = re + r * stride;
    const float* rowIm = im + r * stride;
    unsigned char* row = out + r * outRowBytes;
    for (int32_t k = 0; k < columns; ++k)
      StoreSample(row + k * bytesPerSample, bytesPerSample,
                  SpectrumSample(rowRe[k], rowIm[k], brightness, ceiling));
  }
}
