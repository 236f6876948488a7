// The checks of what a host delivered, on the record's fields alone.
#include "api/HostDelivery.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// A 4 x 4 gray image delivered whole, every buffer's rows just long enough.
FilterRecord WholeGrayDelivery() {
  // Starts every case from a delivery that holds, so that the changed fields alone explain a
  // failure. The plane range stays zeroed, which means plane 0 only and agrees with the one plane
  // counted.
  FilterRecord record{};
  record.imageMode = plugInModeGrayScale;
  record.planes = 1;
  record.inRect = record.outRect = record.maskRect = Rect{0, 0, 4, 4};
  // Four columns of one 8-bit sample take 4 bytes, so a row one byte shorter already fails.
  record.inRowBytes = record.outRowBytes = record.maskRowBytes = 4;
  return record;
}

struct DeliveryCase {
  const char* name;
  // A plain function pointer is enough because the lambdas in the table capture nothing.
  void (*change)(FilterRecord&);  // what the host did otherwise, or null
  Rect area;
  // A set of Delivered flags: a fault in a buffer left out of it must not change the answer.
  int buffers;
  bool holds;
};

constexpr int AllBuffers = DeliveredInput | DeliveredOutput | DeliveredMask;

// Rectangles run top, left, bottom, right. Several cases differ from a neighbour in one respect:
// the 3-byte mask row fails only while the mask is among the buffers, and a row of -4 bytes holds
// where -3 does not, so length counts without its sign. A high plane of 1 means two planes and 8
// bytes against the 4 present, and a low plane of 1 above a high plane of 0 leaves none. An empty
// area holds even for a zeroed record.
const DeliveryCase deliveries[] = {
    {"AsAsked", nullptr, {0, 0, 4, 4}, AllBuffers, true},
    {"ShortMaskRow", [](FilterRecord& r) { r.maskRowBytes = 3; }, {0, 0, 4, 4}, AllBuffers, false},
    {"ShortMaskRowNotLookedAt", [](FilterRecord& r) { r.maskRowBytes = 3; }, {0, 0, 4, 4},
     DeliveredInput | DeliveredOutput, true},
    {"ShortOutputRowNotLookedAt", [](FilterRecord& r) { r.outRowBytes = 0; }, {0, 0, 4, 4},
     DeliveredInput, true},
    {"RowsBottomUp", [](FilterRecord& r) { r.inRowBytes = r.outRowBytes = -4; }, {0, 0, 4, 4},
     AllBuffers, true},
    {"ShortRowBottomUp", [](FilterRecord& r) { r.outRowBytes = -3; }, {0, 0, 4, 4}, AllBuffers, false},
    {"SixteenBitRowOneByteShort",
     [](FilterRecord& r) {
       // Four columns of two bytes need 8, so 7 is the longest row that has to fail; it would be
       // enough for 8-bit gray.
       r.imageMode = plugInModeGray16;
       r.inRowBytes = r.outRowBytes = 7;
     },
     {0, 0, 4, 4}, DeliveredInput, false},
    // The row holds every plane delivered, not only the planes counted.
    {"MorePlanesDeliveredThanTheRowHolds", [](FilterRecord& r) { r.inHiPlane = 1; }, {0, 0, 4, 4},
     DeliveredInput, false},
    {"FewerPlanesThanCounted", [](FilterRecord& r) { r.outLoPlane = 1; }, {0, 0, 4, 4},
     DeliveredOutput, false},
    {"ReversedRectangle", [](FilterRecord& r) { r.inRect = Rect{4, 0, 0, 4}; }, {0, 0, 1, 1},
     DeliveredInput, false},
    {"AreaPastTheRectangle", nullptr, {1, 1, 5, 4}, DeliveredInput, false},
    {"AreaBeforeTheRectangle", nullptr, {-1, 0, 2, 2}, DeliveredInput, false},
    {"EmptyAreaOfNothing", [](FilterRecord& r) { r = FilterRecord{}; }, {2, 2, 2, 4}, AllBuffers,
     true},
};

// GoogleTest finds this by argument-dependent lookup and prints the name on failure instead of the
// structure's raw bytes.
void PrintTo(const DeliveryCase& c, std::ostream* out) { *out << c.name; }

class Delivery : public ::testing::TestWithParam<DeliveryCase> {};

TEST_P(Delivery, HoldsTheAreaOrNot) {
  const DeliveryCase& c = GetParam();
  // A fresh record per case keeps one case's change out of the next.
  FilterRecord record = WholeGrayDelivery();
  if (c.change != nullptr) c.change(record);
  EXPECT_EQ(DeliveryHolds(record, c.area, c.buffers), c.holds);
}

INSTANTIATE_TEST_SUITE_P(Cases, Delivery, ::testing::ValuesIn(deliveries),
                         [](const ::testing::TestParamInfo<DeliveryCase>& info) {
                           // GoogleTest accepts only letters, digits and underscores here and
                           // wants each name once, which new table entries have to respect.
                           return std::string(info.param.name);
                         });

TEST(DefaultColumnBytes, FillsOnlyMissingStrides) {
  struct Case {
    int16 mode;
    int16 planes;
    int32 in, out, expectedIn, expectedOut;
  };
  // The default is planes times bytes per sample, so three planes of RGB48 give 6. Zero and
  // negative strides count as missing, as -4 becoming 2 shows, while a positive one stays even
  // where it differs from the default: 5 is kept for one Gray16 plane. Input and output are judged
  // separately.
  static const Case cases[] = {
      {plugInModeRGBColor, 3, 0, 0, 3, 3},   {plugInModeRGB48, 3, 0, 0, 6, 6},
      {plugInModeGrayScale, 2, -4, 8, 2, 8}, {plugInModeGray16, 1, 5, 0, 5, 2},
      {plugInModeRGB48, 4, 8, 8, 8, 8},
  };
  for (const Case& c : cases) {
    FilterRecord record{};
    record.imageMode = c.mode;
    record.planes = c.planes;
    record.inColumnBytes = c.in;
    record.outColumnBytes = c.out;
    DefaultColumnBytes(&record);
    EXPECT_EQ(record.inColumnBytes, c.expectedIn) << c.mode << " " << c.planes;
    EXPECT_EQ(record.outColumnBytes, c.expectedOut) << c.mode << " " << c.planes;
  }
}

}  // namespace
