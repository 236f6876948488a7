/*
 * Works out the picture a correct run must give, so that tests can compare exact samples. The area
 * is copied into a compact image of its own, ReferenceSpectrum renders that, and the result is
 * blended into a copy of the source. Alpha goes into the render with the colour but is not written
 * back.
 */
#include "FilterHostExpected.h"

#include <cmath>

#include "RenderReference.h"
#include "TestImages.h"

namespace {

uint32_t SampleAt(const Image& image, int y, int x, int p) {
  const uint8_t* s = image.Row(y) + (size_t(x) * image.Planes() + p) * image.BytesPerSample();
  return image.bitDepth == 8 ? *s : *reinterpret_cast<const uint16_t*>(s);
}

void SetSample(Image& image, int y, int x, int p, uint32_t v) {
  uint8_t* s = image.Row(y) + (size_t(x) * image.Planes() + p) * image.BytesPerSample();
  if (image.bitDepth == 8) *s = uint8_t(v);
  else *reinterpret_cast<uint16_t*>(s) = uint16_t(v);
}

}  // namespace

Image ExpectedResult(const Image& source, const Rect& area, const Image* mask, int16 brightness) {
  int w = area.right - area.left, h = area.bottom - area.top;
  // Same layout as the source; every sample is overwritten below.
  Image region = NoiseImage(w, h, source.colourPlanes, source.hasAlpha, source.bitDepth, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int p = 0; p < source.Planes(); ++p)
        SetSample(region, y, x, p, SampleAt(source, area.top + y, area.left + x, p));
  int16 mode = source.colourPlanes == 3 ? (source.bitDepth == 16 ? plugInModeRGB48 : plugInModeRGBColor)
                                        : (source.bitDepth == 16 ? plugInModeGray16 : plugInModeGrayScale);
  region.samples = ReferenceSpectrum(region.samples, w, h, source.Planes(), mode, brightness);
  Image expected = source;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      for (int p = 0; p < source.colourPlanes; ++p) {
        double filtered = SampleAt(region, y, x, p);
        double original = SampleAt(source, area.top + y, area.left + x, p);
        // Without a mask the weight is 255, which gives the filtered value itself. For an original
        // of 100 filtered to 200, a mask of 128 gives 100 + 100 * 128 / 255 = 150.2, stored as
        // 150. The mask uses the source's coordinates.
        double m = mask != nullptr ? SampleAt(*mask, area.top + y, area.left + x, 0) : 255;
        SetSample(expected, area.top + y, area.left + x, p,
                  uint32_t(std::lround(original + (filtered - original) * m / 255.0)));
      }
    }
  }
  return expected;
}

Image ExpectedResult(const Image& source, int16 brightness) {
  // Rect takes top, left, bottom, right, so height comes before width.
  return ExpectedResult(source, Rect{0, 0, int16(source.height), int16(source.width)}, nullptr, brightness);
}
