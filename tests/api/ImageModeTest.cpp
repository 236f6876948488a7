// What an image mode says about the planes the host delivers.
#include "api/ImageMode.h"

#include <gtest/gtest.h>

namespace {

TEST(TransformedPlaneCount, FollowsTheImageMode) {
  struct Case {
    int16 mode;
    int planes, expected;
  };
  // Gray modes give 1 and RGB modes at most 3, however many planes are delivered. Fewer planes
  // lower the result, as RGB with 2 shows, and 12 multichannel planes stop at 8.
  static const Case cases[] = {
      {plugInModeGrayScale, 1, 1}, {plugInModeGrayScale, 2, 1}, {plugInModeGray16, 3, 1},
      {plugInModeRGBColor, 3, 3},  {plugInModeRGBColor, 4, 3},  {plugInModeRGB48, 5, 3},
      {plugInModeRGBColor, 2, 2},  {plugInModeCMYKColor, 4, 4}, {plugInModeMultichannel, 12, 8},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TransformedPlaneCount(c.mode, c.planes), c.expected) << c.mode << " " << c.planes;
}

}  // namespace
