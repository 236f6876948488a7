#include "engine/transform/Trigonometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double Pi = 3.14159265358979323846;

TEST(SinCos, AgreesWithTheLibraryOverTwoTurns) {
  for (int k = 0; k <= 4000; ++k) {
    const double angle = k * (Pi / 1000);
    const SineCosine value = SinCos(angle);
    ASSERT_NEAR(value.sine, std::sin(angle), 2e-16) << k;
    ASSERT_NEAR(value.cosine, std::cos(angle), 2e-16) << k;
  }
}

TEST(SinCos, KeepsTheTinyValuesNearTheAxes) {
  // The double nearest pi/2 falls short of it by 6.123233995736766e-17, so
  // the cosine there is that difference; likewise at the double nearest pi.
  const double halfPi = Pi / 2;
  EXPECT_NEAR(SinCos(halfPi).cosine, 6.123233995736766e-17, 1e-31);
  EXPECT_NEAR(SinCos(Pi).sine, 1.2246467991473532e-16, 1e-31);
  EXPECT_NEAR(SinCos(3 * halfPi).cosine, -1.8369701987210297e-16, 1e-30);
  EXPECT_EQ(SinCos(Pi).cosine, -1.0);
  EXPECT_EQ(SinCos(0.0).sine, 0.0);
  EXPECT_EQ(SinCos(0.0).cosine, 1.0);
}

}  // namespace
