/*
 * Fills an image from a linear congruential generator, so equal seeds and layouts give equal
 * samples.
 */
#include "TestImages.h"

Image NoiseImage(int width, int height, int colourPlanes, bool alpha, int depth, uint32_t seed) {
  Image image;
  image.width = width;
  image.height = height;
  image.colourPlanes = colourPlanes;
  image.hasAlpha = alpha;
  image.bitDepth = depth;
  image.samples.resize(image.RowBytes() * height);
  for (size_t i = 0; i < image.samples.size() / image.BytesPerSample(); ++i) {
    seed = seed * 1664525u + 1013904223u;
    // The upper bits are used because the low ones repeat sooner; the remainder gives 0 to 32768.
    if (depth == 8) image.samples[i] = uint8_t(seed >> 24);
    else reinterpret_cast<uint16_t*>(image.samples.data())[i] = uint16_t((seed >> 16) % 32769);
  }
  return image;
}
