// The property list's enable expression ('enbl'), such as
//   in (PSHOP_ImageMode, GrayScaleMode, RGBMode)
//   PSHOP_ImageMode == RGBMode && PSHOP_ImageDepth == 8
// evaluated for one image. Integers and truth values; operators || && !
// == != < <= > >= and parentheses; `in (x, a, b, ...)` is true when x equals
// one of the others. Names are the image's properties (PSHOP_ImageMode,
// PSHOP_ImageDepth), the image modes (GrayScaleMode, RGB48Mode, ...), true
// and false. Portable.
#pragma once

#include <string>

struct EnableContext {
  int imageMode = 0;   // as FilterRecord.imageMode
  int imageDepth = 8;  // bits per sample
};

struct EnableResult {
  bool valid = false;    // false: the expression could not be evaluated
  bool enabled = false;
  std::string error;     // why it is not valid
};

EnableResult EvaluateEnableExpression(const std::string& expression, const EnableContext& context);

// "RGB48Mode" for 11; empty for modes outside 0 to 15.
const char* ImageModeName(int imageMode);
// Bits per sample of an image mode: 1 for bitmap, 16 for the 16-bit modes.
int ImageModeDepth(int imageMode);
