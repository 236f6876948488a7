/*
 * Recomputes in doubles what the last delivered output buffer should hold and reports the samples
 * that differ. It needs a host whose run is over, because it reads the case, the record, the
 * source image and the output block from it. Spectra of the filter area come first, then a
 * tolerance for each plane, then one pass over every delivered sample.
 */
#include "HostileReference.h"

#include <cmath>
#include <cstring>

#include "ReferenceDft.h"
#include "api/HostRequest.h"

namespace {

// Two-byte samples are copied out, since a padded row can start at an odd address.
int SampleAt(const unsigned char* at, int bytes) {
  if (bytes == 1) return *at;
  uint16_t value;
  std::memcpy(&value, at, 2);
  return value;
}

// Brightness 50 and g = 0.125 - 0.0625i give 1000 * 0.1875 + 0.5 = 188. The limits are applied
// while the value is still a double, so a huge one cannot overflow the int.
int Expected(std::complex<double> g, int brightness, int ceiling) {
  const double n = std::floor(20.0 * brightness * (std::fabs(g.real()) + std::fabs(g.imag())) + 0.5);
  return n > ceiling ? ceiling : n < 0 ? 0 : int(n);
}

}  // namespace

void CheckAgainstReference(const HostileHost& host, int32 brightness,
                           std::vector<std::string>* problems, long* compared) {
  const HostileCase& c = *host.current;
  const DeliveredBuffer& out = host.out;
  const Rect area = FilterAreaInImage(*host.record);
  const int b = host.BytesPerSample();
  const int ceiling = b == 1 ? 255 : 32768;
  const bool gray = c.mode == plugInModeGrayScale || c.mode == plugInModeGray16;
  const int colour = gray ? 1 : 3;
  const int w = area.right - area.left, h = area.bottom - area.top;
  if (out.memory == nullptr) {
    if (w > 0 && h > 0) problems->push_back("nothing delivered to render into");
    return;
  }
  const unsigned char* block = out.memory->data();
  // As an offset it serves both the block and its delivered copy, also when rows run bottom up.
  const ptrdiff_t firstOffset = out.first - block;
  std::vector<ComplexLine> spectra(static_cast<size_t>(colour));
  for (int p = 0; p < colour && w > 0 && h > 0; ++p) {
    std::vector<double> plane;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x)
        plane.push_back(SampleAt(&host.image[((size_t(y) * c.width + x) * host.ImagePlanes() + p) * b], b));
    spectra[size_t(p)] = ReferenceCentredSpectrum(plane, w, h);
  }
  // The engine computes in floats: a bin may be off by the float precision
  // of the plane's largest magnitude, which for 16-bit samples at a high
  // brightness is more than 1 (8-bit samples stay within 1).
  std::vector<double> slack(static_cast<size_t>(colour), 1.0);
  for (int p = 0; p < colour && w > 0 && h > 0; ++p) {
    double peak = 0;
    for (const auto& g : spectra[size_t(p)]) peak = std::fmax(peak, std::fabs(g.real()) + std::fabs(g.imag()));
    // Brightness 100 and a peak of 1000 give 1 + 2000000 / 2097152, about 1.95.
    slack[size_t(p)] = 1.0 + FloatSlack * 20.0 * std::fabs(double(brightness)) * peak;
  }
  int reported = 0;
  for (int y = out.rect.top; y < out.rect.bottom; ++y)
    for (int x = out.rect.left; x < out.rect.right; ++x)
      for (int p = 0; p < out.planes; ++p) {
        // Plane p of the buffer is taken as plane p of the image, so the delivery must start at
        // plane 0.
        const ptrdiff_t at = firstOffset + ptrdiff_t(y - out.rect.top) * out.rowBytes +
                             ((x - out.rect.left) * out.planes + p) * b;
        const int got = SampleAt(block + at, b);
        const int delivered = SampleAt(&out.delivered[size_t(at)], b);
        const bool inside = y >= area.top && y < area.bottom && x >= area.left && x < area.right;
        int expected = delivered;
        if (inside && p < colour)
          expected = Expected(spectra[size_t(p)][size_t(y - area.top) * w + (x - area.left)],
                              brightness, ceiling);
        else if (inside && delivered > ceiling)
          expected = ceiling;
        ++*compared;
        // Only transformed samples get a tolerance; the others must match exactly.
        const bool near =
            inside && p < colour ? std::abs(got - expected) <= slack[size_t(p)] : got == expected;
        // Every mismatch is counted, but only the first three are written out.
        if (!near && reported++ < 3)
          problems->push_back("sample at row " + std::to_string(y) + ", column " + std::to_string(x) +
                              ", plane " + std::to_string(p) + " is " + std::to_string(got) +
                              ", expected " + std::to_string(expected));
      }
}
