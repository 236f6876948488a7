// The PNG writer's sizes: well under the former writer's (stb's deflate of
// unfiltered rows) on the demo's sample, a photograph and their spectra, and
// no larger than stb_image_write's writer, which filters every row. The
// figures against Pillow and ImageMagick: scripts/measure-png-sizes.sh.
#include <gtest/gtest.h>

#include "FilterHostExpected.h"
#include "SampleScene.h"
#include "TestImages.h"

TEST(FilterHostPngSize, SpectraAndPhotographsComeOutWellUnderTheFormerWriter) {
  Image sample = SampleScene(), photo = PhotoLikeImage(256, 256, 3, 8, 5);
  Image photo16 = PhotoLikeImage(256, 256, 3, 16, 6);
  struct Case {
    const char* name;
    Image image;
    double atMost;  // of the former writer's size; measured 0.47 to 0.80
  } cases[] = {
      {"sample", sample, 0.6},
      {"sample spectrum", ExpectedResult(sample, 50), 0.65},
      {"photo", photo, 0.6},
      {"photo spectrum", ExpectedResult(photo, 50), 0.72},
      {"16-bit photo spectrum", ExpectedResult(photo16, 50), 0.85},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes ours = EncodePng(c.image);
    size_t former = FormerWriterSize(c.image);
    ASSERT_FALSE(ours.empty());
    EXPECT_LE(double(ours.size()), c.atMost * double(former)) << ours.size() << " against " << former;
    if (c.image.bitDepth == 8) {
      size_t stb = EncodeStbPng(c.image).size();
      EXPECT_LE(ours.size(), stb) << "stb_image_write: " << stb;
    }
    Image read;
    std::string error;
    ASSERT_TRUE(DecodeImage(ours.data(), ours.size(), c.name, read, error)) << error;
    EXPECT_EQ(read.samples, c.image.samples);
  }
}
