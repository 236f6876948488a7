// The reader on good files of every format and layout it takes: the pixels
// that the encoder was given come back, in the layout the file holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "TestImages.h"

namespace {

// Alpha of only 0 and full: the reader un-mattes partly transparent PSD pixels.
Image WithBinaryAlpha(Image image) {
  if (!image.hasAlpha) return image;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      uint8_t* s = image.Row(y) + (size_t(x) * image.Planes() + image.colourPlanes) * image.BytesPerSample();
      bool opaque = (x + y) % 3 != 0;
      if (image.bitDepth == 8) *s = opaque ? 255 : 0;
      else *reinterpret_cast<uint16_t*>(s) = opaque ? 32768 : 0;
    }
  }
  return image;
}

// A gray image as the RGB image that BMP stores it as.
Image AsRgb(const Image& gray) {
  Image rgb = NoiseImage(gray.width, gray.height, 3, false, 8, 0);
  for (size_t i = 0; i < gray.samples.size(); ++i)
    for (int p = 0; p < 3; ++p) rgb.samples[i * 3 + p] = gray.samples[i];
  return rgb;
}

struct Layout {
  const char* name;
  int colour;
  bool alpha;
  int depth;
};

struct Format {
  const char* name;
  Bytes (*encode)(const Image&);
  bool sixteen;  // the format holds 16-bit samples
  bool alpha;    // ... and alpha
  bool gray;     // ... and gray
};

const Layout kLayouts[] = {
    {"gray8", 1, false, 8}, {"gray_alpha8", 1, true, 8}, {"rgb8", 3, false, 8}, {"rgba8", 3, true, 8},
    {"gray16", 1, false, 16}, {"gray_alpha16", 1, true, 16}, {"rgb16", 3, false, 16}, {"rgba16", 3, true, 16},
};

const Format kFormats[] = {
    {"png", [](const Image& i) { return EncodePng(i); }, true, true, true},
    {"png_by_stb", [](const Image& i) { return EncodeStbPng(i); }, false, true, true},
    {"bmp", [](const Image& i) { return EncodeBmp(i); }, false, true, false},
    {"tga", [](const Image& i) { return EncodeTga(i, false); }, false, true, true},
    {"tga_rle", [](const Image& i) { return EncodeTga(i, true); }, false, true, true},
    {"psd", [](const Image& i) { return EncodePsd(i, false); }, true, true, true},
    {"psd_rle", [](const Image& i) { return EncodePsd(i, true); }, true, true, true},
};

bool Takes(const Format& f, const Layout& l) {
  bool bmpGray = f.name[0] == 'b' && !l.alpha;  // BMP holds gray as RGB, and no gray with alpha
  return (l.depth == 8 || f.sixteen) && (!l.alpha || f.alpha) && (l.colour == 3 || f.gray || bmpGray);
}

}  // namespace

TEST(FilterHostImageRead, LosslessFormatsGiveBackEveryLayoutTheyHold) {
  int checked = 0;
  for (const Format& format : kFormats) {
    for (const Layout& layout : kLayouts) {
      if (!Takes(format, layout)) continue;
      SCOPED_TRACE(std::string(format.name) + " " + layout.name);
      Image written = WithBinaryAlpha(NoiseImage(13, 7, layout.colour, layout.alpha, layout.depth, 40 + checked));
      Bytes file = format.encode(written);
      Image read;
      std::string error;
      ASSERT_TRUE(DecodeImage(file.data(), file.size(), "in", read, error)) << error;
      // BMP keeps gray as RGB.
      Image expected = format.name[0] == 'b' && layout.colour == 1 ? AsRgb(written) : written;
      EXPECT_EQ(read.colourPlanes, expected.colourPlanes);
      EXPECT_EQ(read.hasAlpha, expected.hasAlpha);
      EXPECT_EQ(read.bitDepth, expected.bitDepth);
      EXPECT_EQ(read.width, 13);
      EXPECT_EQ(read.height, 7);
      EXPECT_EQ(read.samples, expected.samples);
      ++checked;
    }
  }
  EXPECT_EQ(checked, 39);
}

// Photoshop composites the merged image of a transparent file on white: the
// reader takes the white back out, within the sample range.
TEST(FilterHostImageRead, PsdColourIsUnmattedFromWhite) {
  struct Case {
    int depth;
    uint32_t colour, alpha, expected;
  } cases[] = {
      {8, 191, 128, 128},       // 128 at half cover, on white: 128 + 127 * 255 / 255 / 2
      {8, 255, 64, 255},        // white stays white
      {8, 0, 128, 0},           // darker than any matted value: clamped
      {8, 77, 0, 77},           // no cover: as stored
      {8, 77, 255, 77},         // full cover: as stored
      {16, 49151, 32768, 32767},  // half cover in 16 bits, then to the host range
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.depth << " bits, " << c.colour << " at alpha " << c.alpha);
    Image image = NoiseImage(1, 1, 1, true, c.depth, 1);
    // EncodePsd writes host-range 16-bit samples; these are file samples.
    if (c.depth == 8) {
      image.samples = {uint8_t(c.colour), uint8_t(c.alpha)};
    } else {
      auto* s = reinterpret_cast<uint16_t*>(image.samples.data());
      s[0] = HostFromPng16(uint16_t(c.colour));
      s[1] = HostFromPng16(uint16_t(c.alpha));
    }
    Bytes file = EncodePsd(image, false);
    Image read;
    std::string error;
    ASSERT_TRUE(DecodeImage(file.data(), file.size(), "in.psd", read, error)) << error;
    uint32_t colour = c.depth == 8 ? read.samples[0] : reinterpret_cast<uint16_t*>(read.samples.data())[0];
    uint32_t expected = c.depth == 8 ? c.expected : HostFromPng16(uint16_t(c.expected));
    EXPECT_NEAR(double(colour), double(expected), c.depth == 8 ? 1.0 : 2.0);
  }
}

// stb_image_write writes every JPEG in colour, gray ones too.
TEST(FilterHostImageRead, JpegGivesItsLayoutAndNearlyItsPixels) {
  Image written = PhotoLikeImage(32, 24, 3, 8, 3);
  Bytes file = EncodeJpeg(written, 95);
  Image read;
  std::string error;
  ASSERT_TRUE(DecodeImage(file.data(), file.size(), "in.jpg", read, error)) << error;
  ASSERT_EQ(read.colourPlanes, 3);
  EXPECT_FALSE(read.hasAlpha);
  EXPECT_EQ(read.bitDepth, 8);
  ASSERT_EQ(read.samples.size(), written.samples.size());
  long total = 0;
  for (size_t i = 0; i < read.samples.size(); ++i) total += std::abs(read.samples[i] - written.samples[i]);
  EXPECT_LT(double(total) / read.samples.size(), 3.0);
}

TEST(FilterHostImageRead, GrayJpegComesOutGrayWithTheBlockMeans) {
  Image written = PhotoLikeImage(21, 13, 1, 8, 4);
  Bytes file = EncodeGrayJpeg(written);
  Image read;
  std::string error;
  ASSERT_TRUE(DecodeImage(file.data(), file.size(), "gray.jpg", read, error)) << error;
  ASSERT_EQ(read.colourPlanes, 1);
  EXPECT_FALSE(read.hasAlpha);
  ASSERT_EQ(read.width, 21);
  ASSERT_EQ(read.height, 13);
  for (int y = 0; y < 13; ++y) {
    for (int x = 0; x < 21; ++x) {
      int sum = 0;
      for (int v = 0; v < 8; ++v)
        for (int u = 0; u < 8; ++u)
          sum += written.Row(std::min(y / 8 * 8 + v, 12))[std::min(x / 8 * 8 + u, 20)];
      ASSERT_NEAR(read.Row(y)[x], sum / 64.0, 1.5) << x << ", " << y;
    }
  }
}

TEST(FilterHostImageRead, AFolderAndAMissingFileAreNamed) {
  Image image;
  std::string error;
  EXPECT_FALSE(ReadImage(testing::TempDir(), image, error));
  EXPECT_NE(error.find("is a folder, not an image"), std::string::npos) << error;
  EXPECT_FALSE(ReadImage(testing::TempDir() + "no_such_image.png", image, error));
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
  EXPECT_NE(error.find("no_such_image.png"), std::string::npos) << error;
}
