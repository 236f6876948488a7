// The host program's PNG input and output, at both depths.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "FilterHostBadFiles.h"
#include "TestImages.h"

namespace {

std::string TempPath(const char* name) { return testing::TempDir() + name; }

#ifndef _WIN32
// The samples of a PNG as decoded by Pillow, one line of numbers.
std::string PillowSamples(const std::string& path) {
  std::string command = "/usr/bin/python3 -c \"import sys, hashlib; from PIL import Image; "
                        "i = Image.open(sys.argv[1]); i.load(); print(i.mode, i.size, "
                        "hashlib.sha256(i.tobytes()).hexdigest())\" " + path;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return "cannot run python3";
  char line[512] = {};
  std::string text = std::fgets(line, sizeof line, pipe) != nullptr ? line : "";
  pclose(pipe);
  return text;
}
#endif

}  // namespace

// A 16-bit file holds values that the host's range cannot: whatever the
// filter leaves as delivered is written back as the file had it.
TEST(PngIo, SixteenBitSamplesTheHostLeavesAloneAreWrittenAsRead) {
  const int width = 16, height = 8;
  std::vector<uint16_t> file(size_t(width) * height * 4);
  for (size_t i = 0; i < file.size(); ++i) file[i] = uint16_t(i * 4099 + 1);  // odd values, most not in the host range
  Bytes png = SixteenBitRgbaPng(width, height, file);
  Image image;
  std::string error;
  ASSERT_TRUE(DecodeImage(png.data(), png.size(), "sixteen.png", image, error)) << error;
  auto* host = reinterpret_cast<uint16_t*>(image.samples.data());
  host[5] = 1234;  // the filter changed these two
  host[file.size() - 1] = 32768;
  std::string path = TempPath("png_io_sixteen.png");
  ASSERT_TRUE(WritePng(path, image, error)) << error;
  Image written;
  ASSERT_TRUE(ReadImage(path, written, error)) << error;
  ASSERT_TRUE(written.fileSamples != nullptr);
  std::vector<uint16_t> expected = file;
  expected[5] = PngFromHost16(1234);
  expected[file.size() - 1] = 65535;
  EXPECT_EQ(*written.fileSamples, expected);
  std::remove(path.c_str());
}

// The bands compressed on many threads are one stream that zlib (the
// reader's check inflates it whole, Adler-32 included), stb_image and Pillow
// decode to the same pixels as the one-thread stream, hardly larger.
TEST(PngIo, AStreamCompressedInBandsDecodesAsOneStream) {
  struct Case {
    const char* name;
    Image image;
  } cases[] = {
      {"photo_rgb8", PhotoLikeImage(700, 450, 3, 8, 4)},
      {"noise_gray16_alpha", NoiseImage(333, 257, 1, true, 16, 9)},
      {"narrow_rows", PhotoLikeImage(3, 20000, 1, 8, 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> one, many;
    std::string error;
    ASSERT_TRUE(EncodePng(c.image, one, error, PngWriting{1})) << error;
    ASSERT_TRUE(EncodePng(c.image, many, error, PngWriting{7})) << error;
    EXPECT_NE(one, many) << "the same bytes: no bands";
    EXPECT_LE(double(many.size()), double(one.size()) * 1.02);
    Image read;
    ASSERT_TRUE(DecodeImage(many.data(), many.size(), c.name, read, error)) << error;
    EXPECT_EQ(read.samples, c.image.samples);
    std::string oneFile = TempPath("png_io_one.png"), manyFile = TempPath("png_io_many.png");
    ASSERT_TRUE(WritePng(oneFile, c.image, error, PngWriting{1})) << error;
    ASSERT_TRUE(WritePng(manyFile, c.image, error, PngWriting{7})) << error;
#ifndef _WIN32  // Pillow is a Linux program: the native build asks it
    std::string pillow = PillowSamples(manyFile);
    EXPECT_FALSE(pillow.empty());
    EXPECT_EQ(pillow, PillowSamples(oneFile));
#endif
    std::remove(oneFile.c_str());
    std::remove(manyFile.c_str());
  }
}

namespace {
bool StopAtOnce() { return true; }
}  // namespace

TEST(PngIo, AStoppedWriteLeavesNoFile) {
  Image image = PhotoLikeImage(300, 300, 3, 8, 1);
  std::string error, path = TempPath("png_io_stopped.png");
  std::remove(path.c_str());
  EXPECT_FALSE(WritePng(path, image, error, PngWriting{4, StopAtOnce}));
  EXPECT_NE(error.find("stopped"), std::string::npos) << error;
  EXPECT_EQ(std::fopen(path.c_str(), "rb"), nullptr);
}

TEST(PngIo, SixteenBitSamplesMapToTheHostRangeAndBack) {
  EXPECT_EQ(HostFromPng16(0), 0);
  EXPECT_EQ(HostFromPng16(65535), 32768);
  EXPECT_EQ(HostFromPng16(32768), 16384);
  EXPECT_EQ(PngFromHost16(32768), 65535);
  EXPECT_EQ(PngFromHost16(40000), 65535) << "beyond the host range clamps";
  for (uint32_t v = 0; v <= 32768; ++v) ASSERT_EQ(HostFromPng16(PngFromHost16(uint16_t(v))), v);
}

TEST(PngIo, EveryLayoutSurvivesAWriteAndARead) {
  for (int colour : {1, 3}) {
    for (bool alpha : {false, true}) {
      for (int depth : {8, 16}) {
        SCOPED_TRACE(testing::Message() << colour << " colour planes, alpha " << alpha << ", " << depth << " bits");
        Image written = NoiseImage(37, 11, colour, alpha, depth, 12345);
        std::string error, path = TempPath("png_io_round_trip.png");
        ASSERT_TRUE(WritePng(path, written, error)) << error;
        Image read;
        ASSERT_TRUE(ReadImage(path, read, error)) << error;
        EXPECT_EQ(read.width, 37);
        EXPECT_EQ(read.height, 11);
        EXPECT_EQ(read.colourPlanes, colour);
        EXPECT_EQ(read.hasAlpha, alpha);
        EXPECT_EQ(read.bitDepth, depth);
        EXPECT_EQ(read.samples, written.samples);
        std::remove(path.c_str());
      }
    }
  }
}

TEST(PngIo, BadFilesGiveMessages) {
  Image image;
  std::string error;
  EXPECT_FALSE(ReadImage(TempPath("no_such_file.png"), image, error));
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
  std::string text = TempPath("not_a_png.png");
  std::ofstream(text) << "this is text, not an image\n";
  EXPECT_FALSE(ReadImage(text, image, error));
  EXPECT_NE(error.find("is not a PNG"), std::string::npos) << error;
  std::remove(text.c_str());
  Image small = NoiseImage(2, 2, 1, false, 8, 1);
  EXPECT_FALSE(WritePng(TempPath("no_such_dir/out.png"), small, error));
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}
