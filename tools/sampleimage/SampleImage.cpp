// sampleimage: writes the demo's synthetic image (SampleScene.h), whose
// spectrum is worth seeing.
#include <cstdio>
#include <string>

#include "SampleScene.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: sampleimage OUTPUT.png\n", stderr);
    return 1;
  }
  std::string error;
  if (!WritePng(argv[1], SampleScene(), error)) {
    std::fprintf(stderr, "sampleimage: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
