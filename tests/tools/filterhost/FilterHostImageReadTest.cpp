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
// What common writers make of 16- and 32-bit BMPs: GIMP's 56-byte header
// with the masks inside, Windows' 40-byte one with the masks after it,
// ImageMagick's V4 and V5 headers; 565, 555, X888 and A888 bitfields.
TEST(FilterHostImageRead, BmpBitfieldsOfEveryHeaderAreRead) {
  struct Case {
    const char* name;
    int header, bits;
    uint32_t masks[4];
  } cases[] = {
      {"v3_565", 56, 16, {0xF800, 0x07E0, 0x001F, 0}},
      {"v3_555", 56, 16, {0x7C00, 0x03E0, 0x001F, 0}},
      {"v3_x888", 56, 32, {0xFF0000, 0xFF00, 0xFF, 0}},
      {"v3_a888", 56, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000u}},
      {"v3_a1555", 56, 16, {0x7C00, 0x03E0, 0x001F, 0x8000}},
      {"info_565", 40, 16, {0xF800, 0x07E0, 0x001F, 0}},
      {"info_x888", 40, 32, {0xFF0000, 0xFF00, 0xFF, 0}},
      {"v4_565", 108, 16, {0xF800, 0x07E0, 0x001F, 0}},
      {"v4_bgr_x888", 108, 32, {0xFF, 0xFF00, 0xFF0000, 0}},
      {"v5_555", 124, 16, {0x7C00, 0x03E0, 0x001F, 0}},
      {"v5_a888", 124, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000u}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool alpha = c.masks[3] != 0;
    Image source = NoiseImage(7, 5, 3, alpha, 8, 77);
    Bytes bmp = EncodeBitfieldsBmp(source, c.header, c.bits, c.masks);
    Image read;
    std::string error;
    ASSERT_TRUE(DecodeImage(bmp.data(), bmp.size(), c.name, read, error)) << error;
    ASSERT_EQ(read.width, 7);
    ASSERT_EQ(read.height, 5);
    ASSERT_EQ(read.colourPlanes, 3);
    ASSERT_EQ(read.hasAlpha, alpha);
    for (size_t i = 0; i < source.samples.size(); ++i) {
      int channel = int(i % size_t(source.Planes()));
      uint32_t mask = c.masks[channel], top = mask;
      while (!(top & 1)) top >>= 1;
      uint32_t stored = (source.samples[i] * top + 127) / 255;
      int expected = int((stored * 255 + top / 2) / top);
      ASSERT_LE(std::abs(int(read.samples[i]) - expected), 1) << "sample " << i << " of channel " << channel;
    }
  }
}

namespace {

// The JPEG with an Exif segment after its start marker that holds the
// orientation tag (and a tag before it), in either byte order.
Bytes WithExifOrientation(const Bytes& jpeg, uint16_t orientation, bool bigEndian) {
  auto u16 = [&](Bytes& b, uint32_t v) {
    if (bigEndian) b.insert(b.end(), {uint8_t(v >> 8), uint8_t(v)});
    else b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)});
  };
  auto u32 = [&](Bytes& b, uint32_t v) {
    if (bigEndian) { u16(b, v >> 16); u16(b, v & 0xFFFF); }
    else { u16(b, v & 0xFFFF); u16(b, v >> 16); }
  };
  Bytes tiff = bigEndian ? Bytes{'M', 'M', 0, 42} : Bytes{'I', 'I', 42, 0};
  u32(tiff, 8);
  u16(tiff, 2);
  for (uint32_t tag : {0x010Fu, 0x0112u}) {  // the maker, then the orientation
    u16(tiff, tag);
    u16(tiff, 3);
    u32(tiff, 1);
    u16(tiff, tag == 0x0112 ? orientation : 7);
    u16(tiff, 0);
  }
  u32(tiff, 0);
  Bytes segment = {'E', 'x', 'i', 'f', 0, 0};
  segment.insert(segment.end(), tiff.begin(), tiff.end());
  Bytes out = {0xFF, 0xD8, 0xFF, 0xE1, uint8_t((segment.size() + 2) >> 8), uint8_t(segment.size() + 2)};
  out.insert(out.end(), segment.begin(), segment.end());
  out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
  return out;
}

}  // namespace

TEST(FilterHostImageRead, AJpegsExifOrientationIsKnown) {
  Bytes jpeg = EncodeJpeg(PhotoLikeImage(16, 8, 3, 8, 1), 90);
  Image image;
  std::string error;
  ASSERT_TRUE(DecodeImage(jpeg.data(), jpeg.size(), "plain.jpg", image, error)) << error;
  EXPECT_EQ(image.orientation, 1);
  for (bool big : {false, true}) {
    for (uint16_t orientation : {1, 3, 6, 8}) {
      Bytes tagged = WithExifOrientation(jpeg, orientation, big);
      Image read;
      ASSERT_TRUE(DecodeImage(tagged.data(), tagged.size(), "tagged.jpg", read, error)) << error;
      EXPECT_EQ(read.orientation, orientation) << (big ? "big-endian" : "little-endian");
      EXPECT_EQ(read.samples.size(), image.samples.size());
    }
  }
}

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
