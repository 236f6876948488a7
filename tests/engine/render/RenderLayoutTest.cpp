// The render must follow whatever row strides the caller's buffers have, for
// inData and outData each on its own, and read the brightness only once the
// plane is transformed.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "EngineMemoryCounters.h"
#include "FakeHost.h"

namespace {

constexpr unsigned char Untouched = 0x5C;

// An image of rows x columns pixels stored with its own row stride; a
// negative stride stores the rows bottom up, as some hosts deliver them.
struct StridedImage {
  int rows, columns, pixelBytes;
  ptrdiff_t rowBytes;
  std::vector<unsigned char> bytes;

  StridedImage(int r, int c, int pixel, int padding, bool bottomUp)
      : rows(r), columns(c), pixelBytes(pixel) {
    const ptrdiff_t stride = ptrdiff_t(c) * pixel + padding;
    rowBytes = bottomUp ? -stride : stride;
    bytes.assign(size_t(stride) * size_t(r), Untouched);
  }
  // The address the host hands over: row 0, column 0.
  unsigned char* Origin() {
    return bytes.data() + (rowBytes < 0 ? size_t(-rowBytes) * size_t(rows - 1) : 0);
  }
  unsigned char* At(int r, int c) { return Origin() + r * rowBytes + ptrdiff_t(c) * pixelBytes; }
};

struct LayoutCase {
  const char* name;
  int inPadding, outPadding;
  bool inBottomUp, outBottomUp;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class RenderLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

// The rectangle {1, 2, 5, 7} of a 9 x 6 RGB image with transparency, once
// with the strides of the case and once as a packed image of its own: the
// bytes written must be the same.
TEST_P(RenderLayoutTest, GivesTheSameSpectrumWhateverTheStrides) {
  const LayoutCase& c = GetParam();
  const int rows = 6, columns = 9, planes = 4;
  const Rect rect{1, 2, 5, 7};
  const int w = rect.right - rect.left, h = rect.bottom - rect.top;

  FakeHost packed(w, h, planes, plugInModeRGBColor);
  StridedImage in(rows, columns, planes, c.inPadding, c.inBottomUp);
  StridedImage out(rows, columns, planes, c.outPadding, c.outBottomUp);
  for (int r = 0; r < rows; ++r)
    for (int col = 0; col < columns; ++col)
      for (int p = 0; p < planes; ++p) {
        const int value = (r * 37 + col * 11 + p * 53) % 256;
        in.At(r, col)[p] = static_cast<unsigned char>(value);
        if (r >= rect.top && r < rect.bottom && col >= rect.left && col < rect.right)
          packed.SetIn(r - rect.top, col - rect.left, p, value);
      }
  const std::vector<unsigned char> inBefore = in.bytes;
  packed.Render();
  ASSERT_EQ(packed.status, RenderDone);

  FakeHost host(1, 1, planes, plugInModeRGBColor);
  host.layout.inData = in.Origin();
  host.layout.inRowBytes = in.rowBytes;
  host.layout.outData = out.Origin();
  host.layout.outRowBytes = out.rowBytes;
  host.SetArea(rect.top, rect.left, rect.bottom, rect.right);
  host.Render();

  EXPECT_EQ(host.status, RenderDone);
  EXPECT_TRUE(in.bytes == inBefore) << "inData is never written";
  int wrong = 0;
  for (int r = 0; r < rows; ++r)
    for (int col = 0; col < columns; ++col)
      for (int p = 0; p < planes; ++p) {
        const bool inside = r >= rect.top && r < rect.bottom && col >= rect.left && col < rect.right;
        const int expected = inside ? packed.Out(r - rect.top, col - rect.left, p) : Untouched;
        if (out.At(r, col)[p] != expected && ++wrong <= 5)
          ADD_FAILURE() << "row " << r << " column " << col << " plane " << p << ": "
                        << int(out.At(r, col)[p]) << " instead of " << expected;
      }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(EngineBlocksLive(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RenderLayoutTest,
    ::testing::Values(LayoutCase{"OutputRowsWiderThanInput", 1, 13, false, false},
                      LayoutCase{"InputRowsWiderThanOutput", 17, 2, false, false},
                      LayoutCase{"BothBottomUp", 3, 5, true, true},
                      LayoutCase{"InputBottomUpOnly", 0, 7, true, false},
                      LayoutCase{"OutputBottomUpOnly", 9, 0, false, true}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

// The dialog's handlers run inside the stop polls and may move the slider;
// the plane being transformed takes the brightness that holds once its
// transform is done.
TEST(RenderSpectrum, TakesTheBrightnessThatHoldsAfterThePlaneIsTransformed) {
  FakeHost host(4, 4, 1, plugInModeGrayScale);
  host.FillPlane(0, std::vector<int>(16, 1));
  host.SetBrightness(1);
  host.onAbort = [](FakeHost& h, int) { h.SetBrightness(h.brightness + 1); };
  host.Render();
  ASSERT_EQ(host.status, RenderDone);
  // Polled at row 0 and column 0 of the plane (brightness 3 afterwards),
  // then after the plane.
  ASSERT_EQ(host.abortCalls, 3);
  std::vector<int> expected(16, 0);
  expected[10] = 20 * 3;
  EXPECT_EQ(host.OutPlane(0), expected);
}

}  // namespace
