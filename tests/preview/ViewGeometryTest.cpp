/*
 * Pins down the arithmetic of the preview's view with tables of worked cases: the factor of a zoom
 * level, the part of the image the proxy shows, the centre after a drag and the intersection of
 * two rectangles. The view functions read just the image size, proxy and view, so the tests set
 * these on a PreviewTestHost and never stage an image. Rectangles are written top, left, bottom,
 * right.
 */
#include <gtest/gtest.h>

#include "PreviewTestHost.h"
#include "preview/ViewGeometry.h"

namespace {

struct ZoomCase {
  int16 level;
  double factor;
};

TEST(ZoomFactor, LevelsAboveZeroZoomOutAndTheOthersZoomIn) {
  // The factor is the number of source pixels per proxy pixel. A level n above zero gives n; any
  // other gives 1 / (2 - n), so 0 gives 1/2 and -2 gives 1/4.
  static const ZoomCase cases[] = {
      {3, 3.0}, {2, 2.0}, {1, 1.0}, {0, 0.5}, {-1, 1.0 / 3.0}, {-2, 0.25}, {-10, 1.0 / 12.0},
  };
  PreviewTestHost host;
  for (const ZoomCase& c : cases) {
    host.instance.zoomLevel = c.level;
    EXPECT_EQ(ZoomFactor(&host.instance), c.factor) << "level " << c.level;
  }
}

struct VisibleCase {
  const char* name;
  int proxy, rows, columns;
  int16 zoom;
  double centreRow, centreColumn;
  Rect expected;
};

void PrintTo(const VisibleCase& c, std::ostream* os) { *os << c.name; }

class VisibleSourceRectTest : public ::testing::TestWithParam<VisibleCase> {};

TEST_P(VisibleSourceRectTest, GivesTheSourcePixelsTheProxyShows) {
  const VisibleCase& c = GetParam();
  PreviewTestHost host;
  host.record.imageSize = {int16(c.rows), int16(c.columns)};
  host.SetProxy(c.proxy, c.proxy);
  host.SetView(c.zoom, c.centreRow, c.centreColumn);
  // Starts with values that no case expects, so an edge left unwritten fails.
  Rect visible{1, 2, 3, 4};
  VisibleSourceRect(&host.instance, &visible);
  ExpectRect(visible, c.expected);
  EXPECT_EQ(host.instance.centreRow, c.centreRow) << "the centre itself is not clamped";
}

// The visible extent is the proxy size times the factor, laid around the centre and pushed back
// inside the image. Tripled, 100 / 3 = 33.3 rounds up to 34, so row 400 gives 383 to 417. Near the
// bottom, 800 - 100 = 700 is the last possible top. An image shorter than the extent is centred
// whatever the centre says: 85 rows in 100 leave 15 spare, 7 above and 8 below, hence -7 to 93.
INSTANTIATE_TEST_SUITE_P(
    Cases, VisibleSourceRectTest,
    ::testing::Values(
        VisibleCase{"OneToOne", 100, 800, 1000, 1, 400, 500, {350, 450, 450, 550}},
        VisibleCase{"Doubled", 100, 800, 1000, 0, 400, 500, {375, 475, 425, 525}},
        VisibleCase{"TripledRoundsTheExtentUp", 100, 800, 1000, -1, 400, 500,
                    {383, 483, 417, 517}},
        VisibleCase{"EveryThird", 100, 800, 1000, 3, 400, 500, {250, 350, 550, 650}},
        VisibleCase{"ClampedAtTopLeft", 100, 800, 1000, 1, 10, 20, {0, 0, 100, 100}},
        VisibleCase{"ClampedAtBottomRight", 100, 800, 1000, 1, 790, 990, {700, 900, 800, 1000}},
        VisibleCase{"ShortImageCentredExtraRowBelow", 100, 85, 1000, 1, 42, 500,
                    {-7, 450, 93, 550}},
        VisibleCase{"SmallImageIgnoresCentre", 100, 60, 90, 1, 0, 0, {-20, -5, 80, 95}},
        VisibleCase{"SmallImageIgnoresFarCentre", 100, 60, 90, 1, 5000, -300,
                    {-20, -5, 80, 95}},
        VisibleCase{"OddProxyRoundsHalfUp", 101, 800, 1000, 1, 400.5, 500.5,
                    {351, 451, 452, 552}},
        VisibleCase{"ZoomedInLetterbox", 100, 30, 40, 0, 15, 20, {-10, -5, 40, 45}},
        // 65600 rows of view do not fit 16 bits; the edges saturate so that the
        // view still reads as larger than the image.
        VisibleCase{"FarZoomOutSaturates", 100, 800, 1000, 656, 400, 500,
                    {-32400, -32300, 32767, 32767}}),
    [](const ::testing::TestParamInfo<VisibleCase>& info) { return info.param.name; });

struct PanCase {
  const char* name;
  int rows, columns;
  int16 zoom;
  double fromRow, fromColumn;
  // The drag in proxy pixels; dx acts on the column and dy on the row.
  int dx, dy;
  double toRow, toColumn;
};

void PrintTo(const PanCase& c, std::ostream* os) { *os << c.name; }

class PanByTest : public ::testing::TestWithParam<PanCase> {};

TEST_P(PanByTest, MovesTheCentreAgainstTheDragWithinBounds) {
  const PanCase& c = GetParam();
  PreviewTestHost host;
  host.record.imageSize = {int16(c.rows), int16(c.columns)};
  host.SetView(c.zoom, c.fromRow, c.fromColumn);
  PanBy(&host.instance, c.dx, c.dy);
  // Compared with a small tolerance, because a zoomed-in drag is scaled by a factor such as 1/3,
  // which a double cannot hold exactly.
  EXPECT_DOUBLE_EQ(host.instance.centreRow, c.toRow);
  EXPECT_DOUBLE_EQ(host.instance.centreColumn, c.toColumn);
}

// The centre moves by minus the drag times the factor, then stays half a view away from the
// image's borders. With the constructor's 100 x 100 proxy at level 1 that is 50 to 750 for 800
// rows. At level -1 half a view is 16.67, cut to 16. At level 3 the view covers 300 rows, more
// than the 200 there are, so the row goes to the middle, 100, while the column still moves by 5 *
// 3 to 485.
INSTANTIATE_TEST_SUITE_P(
    Cases, PanByTest,
    ::testing::Values(PanCase{"FollowsTheMouse", 800, 1000, 1, 400, 500, 10, -20, 420, 490},
                      PanCase{"RaisedToLowerBounds", 800, 1000, 1, 60, 60, 30, 30, 50, 50},
                      PanCase{"LoweredToUpperBounds", 800, 1000, 1, 780, 980, -50, -50, 750, 950},
                      PanCase{"ZoomedInBoundIsTruncated", 800, 1000, -1, 10, 10, 3, 3, 16, 16},
                      PanCase{"ZoomedInMovesByFactor", 800, 1000, -1, 400, 500, 3, -6, 402, 499},
                      PanCase{"ShortImageKeepsRowCentred", 200, 1000, 3, 100, 500, 5, 5, 100, 485},
                      PanCase{"ShortImageIgnoresDy", 200, 1000, 3, 37, 500, 0, -40, 100, 500},
                      PanCase{"OddImageHalvesDown", 61, 1000, 1, 5, 500, 0, 0, 30, 500}),
    [](const ::testing::TestParamInfo<PanCase>& info) { return info.param.name; });

struct IntersectionCase {
  const char* name;
  Rect a, b, expected;
};

void PrintTo(const IntersectionCase& c, std::ostream* os) { *os << c.name; }

class RectIntersectionTest : public ::testing::TestWithParam<IntersectionCase> {};

TEST_P(RectIntersectionTest, ZeroesEachEmptyAxisOnItsOwn) {
  const IntersectionCase& c = GetParam();
  Rect result{-1, -1, -1, -1};
  RectIntersection(&result, &c.a, &c.b);
  ExpectRect(result, c.expected);
  // Swapping the inputs must not change the result.
  RectIntersection(&result, &c.b, &c.a);
  ExpectRect(result, c.expected);
}

// An axis without overlap gets 0 for both its edges while the other keeps its values: rows 0 to 10
// and 20 to 30 give 0 and 0, but columns 5 to 8 stay. Edges that merely touch, as at column 10,
// count as empty. A reversed input is read with its edges put in order first.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectIntersectionTest,
    ::testing::Values(
        IntersectionCase{"Overlap", {0, 0, 10, 10}, {5, 2, 20, 7}, {5, 2, 10, 7}},
        IntersectionCase{"VerticalEmpty", {0, 0, 10, 10}, {20, 5, 30, 8}, {0, 5, 0, 8}},
        IntersectionCase{"HorizontalEmpty", {0, 0, 10, 10}, {2, 10, 8, 20}, {2, 0, 8, 0}},
        IntersectionCase{"BothEmpty", {0, 0, 10, 10}, {20, 20, 30, 30}, {0, 0, 0, 0}},
        IntersectionCase{"ReversedInput", {10, 10, 0, 0}, {0, 0, 10, 10}, {0, 0, 10, 10}},
        IntersectionCase{"ReversedPartly", {10, 0, 0, 7}, {5, 2, 20, 9}, {5, 2, 10, 7}},
        IntersectionCase{"NegativeEdges", {-20, -5, 80, 95}, {0, 0, 60, 90}, {0, 0, 60, 90}}),
    [](const ::testing::TestParamInfo<IntersectionCase>& info) { return info.param.name; });

TEST(RectIntersection, MayWriteOverAnInput) {
  Rect a{0, 0, 10, 10};
  const Rect b{5, 2, 20, 7};
  // The result shares storage with the first input, so an edge still needed must be read before it
  // is overwritten.
  RectIntersection(&a, &a, &b);
  ExpectRect(a, {5, 2, 10, 7});
}

}  // namespace
