// The host program's PNG input and output, at both depths.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "TestImages.h"

namespace {

// TempDir ends in a path separator, so the name can follow it directly.
std::string TempPath(const char* name) { return testing::TempDir() + name; }

}  // namespace

TEST(PngIo, SixteenBitSamplesMapToTheHostRangeAndBack) {
  EXPECT_EQ(HostFromPng16(0), 0);
  EXPECT_EQ(HostFromPng16(65535), 32768);
  // 32768 * 32768 / 65535 is 16384.25, which becomes 16384.
  EXPECT_EQ(HostFromPng16(32768), 16384);
  EXPECT_EQ(PngFromHost16(32768), 65535);
  EXPECT_EQ(PngFromHost16(40000), 65535) << "beyond the host range clamps";
  // The host range has 32769 values and PNG has 65536, so only the way from host to PNG and back
  // can be exact. ASSERT stops at the first mismatch instead of reporting thousands.
  for (uint32_t v = 0; v <= 32768; ++v) ASSERT_EQ(HostFromPng16(PngFromHost16(uint16_t(v))), v);
}

TEST(PngIo, EveryLayoutSurvivesAWriteAndARead) {
  for (int colour : {1, 3}) {
    for (bool alpha : {false, true}) {
      for (int depth : {8, 16}) {
        SCOPED_TRACE(testing::Message() << colour << " colour planes, alpha " << alpha << ", " << depth << " bits");
        // Width and height are odd and unequal, so that swapped dimensions or a wrong row stride
        // show up.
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
        // The bytes can be compared at 16 bits too, because the noise stays within 0 to 32768,
        // where the round trip is exact.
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
  // The temporary stream is closed at the end of this statement, so the text is on disk before
  // ReadImage opens the file.
  std::ofstream(text) << "this is text, not an image\n";
  EXPECT_FALSE(ReadImage(text, image, error));
  EXPECT_NE(error.find("is not a PNG"), std::string::npos) << error;
  std::remove(text.c_str());
  Image small = NoiseImage(2, 2, 1, false, 8, 1);
  EXPECT_FALSE(WritePng(TempPath("no_such_dir/out.png"), small, error));
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}
