// The blocked transposition for processors without SSE2 (ARM64), in plain
// loops that the compiler vectorizes: a transposition moves floats and
// changes no bit, whichever instructions move them.
#include "engine/reference/ScalarSteps.h"

void TransposeBlocked(int w, int h, const float* source, float* target) {
  // 32 x 32 floats: a block of source rows and one of target rows both stay
  // in the first-level cache, even at power-of-two strides.
  constexpr int Block = 32;
  for (int i0 = 0; i0 < h; i0 += Block) {
    const int i1 = i0 + Block < h ? i0 + Block : h;
    for (int j0 = 0; j0 < w; j0 += Block) {
      const int j1 = j0 + Block < w ? j0 + Block : w;
      for (int i = i0; i < i1; ++i)
        for (int j = j0; j < j1; ++j) target[size_t(j) * h + i] = source[size_t(i) * w + j];
    }
  }
}
