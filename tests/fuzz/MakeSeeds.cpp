// fuzz_seeds DIR: writes the fuzz targets' seed corpus to DIR/TARGET/, the
// same bytes on every run: small good files of every format and layout the
// reader takes, our property list and a few others, and enable expressions.
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ByteString.h"
#include "ExpectedResources.h"
#include "TestImages.h"

namespace {

// The result of mkdir is ignored because the folder usually exists already; if it could not be
// made, WriteBytes fails and reports it. mkdir makes one level only, so the parent must exist.
bool Save(const std::string& folder, const std::string& name, const Bytes& bytes) {
  mkdir(folder.c_str(), 0755);
  if (WriteBytes(folder + "/" + name, bytes)) return true;
  std::fprintf(stderr, "fuzz_seeds: cannot write %s/%s\n", folder.c_str(), name.c_str());
  return false;
}

Bytes AsBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Writes 37 files: PNG and two PSDs for all eight combinations, two TGAs for the four 8-bit ones,
// BMP for the two 8-bit colour ones, and three photos. &= keeps going after a failure, so one bad
// write does not hold back the rest.
bool ImageSeeds(const std::string& folder) {
  bool ok = true;
  for (int colour : {1, 3})
    for (bool alpha : {false, true})
      for (int depth : {8, 16}) {
        // Three colour planes with alpha at 16 bits become "3a-16".
        std::string name = std::to_string(colour) + (alpha ? "a" : "") + "-" + std::to_string(depth);
        Image image = NoiseImage(5, 3, colour, alpha, depth, 7);
        ok &= Save(folder, "png-" + name + ".png", EncodePng(image));
        ok &= Save(folder, "psd-" + name + ".psd", EncodePsd(image, false));
        ok &= Save(folder, "psd-rle-" + name + ".psd", EncodePsd(image, true));
        if (depth == 16) continue;
        ok &= Save(folder, "tga-" + name + ".tga", EncodeTga(image, false));
        ok &= Save(folder, "tga-rle-" + name + ".tga", EncodeTga(image, true));
        if (colour == 3) ok &= Save(folder, "bmp-" + name + ".bmp", EncodeBmp(image));
      }
  ok &= Save(folder, "jpeg.jpg", EncodeJpeg(PhotoLikeImage(16, 16, 3, 8, 1), 80));
  ok &= Save(folder, "jpeg-gray.jpg", EncodeGrayJpeg(PhotoLikeImage(16, 16, 1, 8, 1)));
  ok &= Save(folder, "photo.png", EncodePng(PhotoLikeImage(24, 16, 3, 8, 2)));
  return ok;
}

// The lists are little-endian, so four-letter codes stand reversed: "dnik" is kind. The third
// field counts the properties, 0 in empty and 1 in kindOnly, and the last Le32(4) is the length of
// the four letters after it.
bool PropertySeeds(const std::string& folder) {
  ByteString ours32 = ExpectedPropertyList(kEntryKeyX86);
  ByteString ours64 = ExpectedPropertyList(kEntryKeyX64);
  ByteString empty = Le16(1) + Le32(0) + Le32(0);
  ByteString kindOnly = Le16(1) + Le32(0) + Le32(1) + Text("MIB8") + Text("dnik") + Le32(0) + Le32(4) + Text("MFB8");
  return Save(folder, "ours-x86.pipl", AsBytes(ours32)) && Save(folder, "ours-x64.pipl", AsBytes(ours64)) &&
         Save(folder, "empty.pipl", AsBytes(empty)) && Save(folder, "kind-only.pipl", AsBytes(kindOnly));
}

bool ExpressionSeeds(const std::string& folder) {
  // The first two bytes choose the image mode and depth.
  const char* expressions[] = {
      "in (PSHOP_ImageMode, GrayScaleMode, RGBMode, Gray16Mode, RGB48Mode)",
      "PSHOP_ImageMode == RGBMode && PSHOP_ImageDepth == 8",
      "!(PSHOP_ImageDepth > 8) || (PSHOP_ImageMode != IndexedColorMode)",
      "((true)) && false || 12 <= 30",
  };
  bool ok = true;
  int n = 0;
  // FuzzEnableExpression turns these bytes into mode 4 % 17 - 1 = 3 and depth 8 % 33 = 8. The
  // files are named expression-0 to expression-3.
  for (const char* text : expressions) ok &= Save(folder, "expression-" + std::to_string(n++), AsBytes(std::string("\x04\x08") + text));
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: fuzz_seeds DIR\n", stderr);
    return 1;
  }
  std::string dir = argv[1];
  // Must come first, since Save creates only the folder below this one. The && then skips the
  // later groups once one has failed.
  mkdir(dir.c_str(), 0755);
  bool ok = ImageSeeds(dir + "/fuzz_image_read") && PropertySeeds(dir + "/fuzz_plugin_properties") &&
            ExpressionSeeds(dir + "/fuzz_enable_expression");
  return ok ? 0 : 1;
}
