/*
 * Checks the conversion between interleaved integer samples and float planes, from the rounding of
 * one value up to whole buffers. The buffer tests fill a byte vector, describe it with a layout,
 * read it into separate float planes, write the planes to a second vector and compare the bytes.
 * The last test needs no layout, because the magnitude step works on float arrays alone.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/samples/SampleConversion.h"
#include "engine/samples/SampleFormat.h"

namespace {

struct RoundingCase {
  float value;
  int32_t ceiling;
  int32_t expected;
};

TEST(SampleFromFloat, RoundsHalvesAwayFromZeroAndClamps) {
  // The halves use a ceiling of 32768, a power of two, so the division is exact and the product is
  // a true half. 2.5 must give 3, where rounding to even would give 2.
  static const RoundingCase cases[] = {
      {0.0f, 255, 0},
      {1.0f, 255, 255},
      {1.5f, 255, 255},
      {-0.001f, 255, 0},
      {-1.0f, 255, 0},
      {1e30f, 255, 255},
      {-1e30f, 32768, 0},
      {1e30f, 32768, 32768},
      {0.5f, 32768, 16384},
      {2.5f / 32768, 32768, 3},       // exact half: away from zero
      {1.5f / 32768, 32768, 2},
      {32767.5f / 32768, 32768, 32768},
      {40000.0f / 32768, 32768, 32768},
  };
  for (const RoundingCase& c : cases)
    EXPECT_EQ(SampleFromFloat(c.value, c.ceiling), c.expected) << c.value << " " << c.ceiling;
}

// The layout borrows both vectors, so they must outlive it and keep their size. The height follows
// from the input: 512 bytes in rows of 16 * 2 * 1 = 32 bytes make 16 rows.
SampleLayout LayoutOver(std::vector<unsigned char>& in, std::vector<unsigned char>& out,
                        int width, int planes, int bytes) {
  SampleLayout layout{};
  layout.inData = in.data();
  layout.outData = out.data();
  layout.inRowBytes = layout.outRowBytes = width * planes * bytes;
  layout.inColumnBytes = layout.outColumnBytes = planes * bytes;
  layout.width = width;
  layout.height = int32_t(in.size() / layout.inRowBytes);
  layout.planes = planes;
  layout.bytesPerSample = bytes;
  return layout;
}

TEST(ReadPlanes, EveryEightBitSampleComesBackUnchanged) {
  std::vector<unsigned char> in(256 * 2), out(in.size(), 0);
  for (int k = 0; k < 256; ++k) {
    in[2 * k] = static_cast<unsigned char>(k);
    // The second plane runs backwards, so swapped planes or a wrong column step would show.
    in[2 * k + 1] = static_cast<unsigned char>(255 - k);
  }
  const SampleLayout layout = LayoutOver(in, out, 16, 2, 1);
  std::vector<float> a(256), b(256);
  float* buffers[2] = {a.data(), b.data()};
  ReadPlanes(layout, buffers, 2);
  EXPECT_EQ(a[255], float(255 * (1.0 / 255)));
  EXPECT_EQ(b[0], a[255]);
  WritePlanes(layout, buffers, 2);
  EXPECT_EQ(out, in);
}

TEST(ReadPlanes, SixteenBitSamplesScaleExactly) {
  // Values above 32768 are read unclamped, 65535 as just under 2.0, and come down to 32768 only
  // when written.
  const std::vector<uint16_t> samples = {0, 1, 16384, 32767, 32768, 32769, 65535, 40000};
  std::vector<unsigned char> in(samples.size() * 2), out(in.size(), 0);
  std::memcpy(in.data(), samples.data(), in.size());
  const SampleLayout layout = LayoutOver(in, out, 8, 1, 2);
  std::vector<float> plane(8);
  float* buffers[1] = {plane.data()};
  ReadPlanes(layout, buffers, 1);
  for (size_t k = 0; k < samples.size(); ++k) EXPECT_EQ(plane[k], samples[k] / 32768.0f) << k;
  WritePlanes(layout, buffers, 1);
  std::vector<uint16_t> written(samples.size());
  std::memcpy(written.data(), out.data(), out.size());
  EXPECT_EQ(written, std::vector<uint16_t>({0, 1, 16384, 32767, 32768, 32768, 32768, 32768}));
}

TEST(StoreMagnitude, SumsAbsoluteValuesTimesBrightnessAndTwenty) {
  std::vector<float> re = {0.5f, -0.25f, 0.0f, -1.0f};
  const std::vector<float> im = {-0.25f, 0.0f, 0.0f, 1.0f};
  StoreMagnitude(re.data(), im.data(), re.size(), 3);
  // The result replaces re: (0.5 + 0.25) * 3 * 20 = 45.
  EXPECT_EQ(re, std::vector<float>({45.0f, 15.0f, 0.0f, 120.0f}));
}

}  // namespace
