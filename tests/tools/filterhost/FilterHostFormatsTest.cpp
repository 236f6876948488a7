// filterhost end to end on every format and layout it reads: one batch
// through the real plug-in, each output compared with the engine's render
// of the pixels that the tool's own reader decodes from the input.
#include <gtest/gtest.h>

#include "FilterHostExpected.h"
#include "HostProcess.h"
#include "TestImages.h"

namespace {

struct Input {
  const char* name;  // the file's name, its format's extension
  int colour;
  bool alpha;
  int depth;
  Bytes (*encode)(const Image&);
};

// These wrappers give encoders with different parameters the one signature that the table's
// function pointer needs.
Bytes Png(const Image& i) { return EncodePng(i); }
Bytes Jpeg(const Image& i) { return EncodeJpeg(i, 92); }
Bytes GrayJpeg(const Image& i) { return EncodeGrayJpeg(i); }
Bytes Bmp(const Image& i) { return EncodeBmp(i); }
Bytes Tga(const Image& i) { return EncodeTga(i, false); }
Bytes TgaRle(const Image& i) { return EncodeTga(i, true); }
Bytes Psd(const Image& i) { return EncodePsd(i, false); }
Bytes PsdRle(const Image& i) { return EncodePsd(i, true); }

// Stems must differ, not just whole names: outputs are named by stem in one folder, so a.png and
// a.bmp would both claim a.spectrum.png.
const Input kInputs[] = {
    {"png-gray8.png", 1, false, 8, Png},         {"png-gray-alpha8.png", 1, true, 8, Png},
    {"png-rgb8.png", 3, false, 8, Png},          {"png-rgba8.png", 3, true, 8, Png},
    {"png-gray16.png", 1, false, 16, Png},       {"png-gray-alpha16.png", 1, true, 16, Png},
    {"png-rgb16.png", 3, false, 16, Png},        {"png-rgba16.png", 3, true, 16, Png},
    {"jpeg-rgb.jpg", 3, false, 8, Jpeg},         {"jpeg-gray.jpg", 1, false, 8, GrayJpeg},
    {"bmp-gray.bmp", 1, false, 8, Bmp},
    {"bmp-rgb.bmp", 3, false, 8, Bmp},           {"bmp-rgba.bmp", 3, true, 8, Bmp},
    {"tga-gray.tga", 1, false, 8, Tga},          {"tga-gray-alpha.tga", 1, true, 8, Tga},
    {"tga-rgb.tga", 3, false, 8, Tga},           {"tga-rgba.tga", 3, true, 8, Tga},
    {"tga-rle-rgb.tga", 3, false, 8, TgaRle},    {"tga-rle-gray-alpha.tga", 1, true, 8, TgaRle},
    {"psd-rgb8.psd", 3, false, 8, Psd},          {"psd-rgba8.psd", 3, true, 8, Psd},
    {"psd-rle-rgb8.psd", 3, false, 8, PsdRle},   {"psd-rle-rgba8.psd", 3, true, 8, PsdRle},
    {"psd-rgb16.psd", 3, false, 16, Psd},        {"psd-rgba16.psd", 3, true, 16, Psd},
};

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

std::string Stem(const std::string& name) { return name.substr(0, name.rfind('.')); }

}  // namespace

TEST(FilterHostFormats, EveryFormatAndLayoutIsFilteredAsTheEngineFiltersItsPixels) {
  std::string folder = FreshFolder("formats"), outDir = folder + "out";
  std::string args = "--quiet --brightness 60 " + Quoted(TestProgramFolder() + "Spectravelle.8bf") +
                     " --out-dir " + Quoted(outDir);
  uint32_t seed = 500;
  for (const Input& input : kInputs) {
    // The seed also varies the width between 11 and 17: 500 % 7 is 3, so the first image is 14
    // wide and the next 15. Odd widths matter to formats such as BMP, which pads its rows.
    Image image = PhotoLikeImage(11 + int(seed % 7), 9, input.colour, input.depth, seed);
    if (input.alpha) {
      // PhotoLikeImage has no alpha parameter, so the alpha comes from a noise image and the
      // photo's colour is copied over the rest byte by byte. The two pixel strides differ: in
      // 16-bit RGBA, plane 1 of pixel 1 goes from byte (3 + 1) * 2 = 8 to byte (4 + 1) * 2 = 10.
      Image noise = NoiseImage(image.width, image.height, input.colour, true, input.depth, seed);
      for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
          for (int p = 0; p < input.colour; ++p)
            for (int b = 0; b < image.BytesPerSample(); ++b)
              noise.Row(y)[(size_t(x) * noise.Planes() + p) * image.BytesPerSample() + b] =
                  image.Row(y)[(size_t(x) * image.Planes() + p) * image.BytesPerSample() + b];
      image = noise;
    }
    ++seed;
    ASSERT_TRUE(WriteBytes(folder + input.name, input.encode(image))) << input.name;
    args += " " + Quoted(folder + input.name);
  }
  ProcessOutcome run = RunProcess(TestProgramFolder() + "hosts\\filterhost.exe", args);
  // One refused input makes the exit code nonzero, so this stops before outputs that may not exist
  // are compared.
  ASSERT_EQ(run.exitCode, 0u) << run.output;
  for (const Input& input : kInputs) {
    SCOPED_TRACE(input.name);
    Image decoded, output;
    std::string error;
    // Expectations start from the decoded file and not from the image given to the encoder, since
    // JPEG changes the samples.
    ASSERT_TRUE(ReadImage(folder + input.name, decoded, error)) << error;
    ASSERT_TRUE(ReadImage(outDir + "\\" + Stem(input.name) + ".spectrum.png", output, error)) << error;
    EXPECT_EQ(decoded.hasAlpha, input.alpha);
    EXPECT_EQ(output.bitDepth, input.depth);
    // Compared with the decoded image because the table's colour is what the encoder was given:
    // bmp-gray lists 1 plane, but BMP stores gray as RGB and it is read as 3.
    EXPECT_EQ(output.colourPlanes, decoded.colourPlanes);
    EXPECT_EQ(output.hasAlpha, decoded.hasAlpha);
    EXPECT_EQ(output.samples, ExpectedResult(decoded, 60).samples);
    // Guards the comparison above, which would also hold if both the plug-in and the reference
    // left the pixels alone.
    EXPECT_NE(output.samples, decoded.samples) << "the filter changed nothing";
  }
}
