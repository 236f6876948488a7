// Random rectangles against the double-precision centred spectrum.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "FakeHost.h"
#include "ReferenceDft.h"

namespace {

// A rectangle of random samples, with the mode that sets its ceiling and the brightness that
// scales its spectrum.
struct AgreementCase {
  int width, height;
  int16 mode;
  int16 brightness;
};

int ExpectedSample(std::complex<double> g, int brightness, int ceiling) {
  const double n = std::floor(20.0 * brightness * (std::fabs(g.real()) + std::fabs(g.imag())) + 0.5);
  return n > ceiling ? ceiling : int(n);
}

TEST(RenderSpectrum, AgreesWithTheReferenceSpectrum) {
  static const AgreementCase cases[] = {
      {8, 6, plugInModeGrayScale, 3},  {7, 5, plugInModeGrayScale, 5},
      {13, 17, plugInModeGrayScale, 8}, {16, 16, plugInModeGrayScale, 2},
      {31, 10, plugInModeGrayScale, 6}, {1, 23, plugInModeGrayScale, 4},
      {29, 1, plugInModeGrayScale, 4},  {2, 53, plugInModeGrayScale, 9},
      {8, 6, plugInModeGray16, 3},     {11, 9, plugInModeGray16, 5},
      {19, 23, plugInModeGray16, 8},   {32, 12, plugInModeGray16, 2},
      {1, 37, plugInModeGray16, 4},    {41, 2, plugInModeGray16, 9},
      {61, 47, plugInModeGrayScale, 20}, {101, 37, plugInModeGray16, 20},
  };
  std::mt19937 random(21);
  int samples = 0, equal = 0;
  for (const AgreementCase& c : cases) {
    const int ceiling = c.mode == plugInModeGray16 ? 32768 : 255;
    std::uniform_int_distribution<int> sample(0, ceiling);
    FakeHost host(c.width, c.height, 1, c.mode);
    std::vector<int> input(c.width * c.height);
    std::vector<double> plane(input.size());
    // The same integers go to the host and, as doubles, to the reference.
    for (size_t k = 0; k < input.size(); ++k) plane[k] = input[k] = sample(random);
    host.FillPlane(0, input);
    host.SetBrightness(c.brightness);
    host.Render();
    ASSERT_EQ(host.status, RenderDone);
    const ComplexLine g = ReferenceCentredSpectrum(plane, c.width, c.height);
    const std::vector<int> out = host.OutPlane(0);
    for (size_t k = 0; k < out.size(); ++k) {
      const int expected = ExpectedSample(g[k], c.brightness, ceiling);
      // A difference of one is allowed, for values that rounding in float takes to the other side
      // of a half.
      ASSERT_NEAR(out[k], expected, 1) << c.width << "x" << c.height << " mode " << c.mode << " at " << k;
      ++samples;
      equal += out[k] == expected;
    }
  }
  // The cases add up to 8719 samples, so at least 8631 must be equal and 88 may be off by one.
  EXPECT_GE(equal, samples * 99 / 100) << equal << " of " << samples << " equal";
}

}  // namespace
