/*
 * Draws one campaign case from a seed and an index, and decides whether its output can be held
 * against a reference. DrawCase passes a single generator through all the helpers, so each field
 * depends on the draws before it: adding, removing or moving a draw changes the cases that a known
 * seed stands for. WellFormed reads only the finished fields. Describe prints some of them, led by
 * the index and seed from which the whole case can be drawn again.
 */
#include "HostileCase.h"

#include <sstream>

namespace {

using Random = std::mt19937;

// Both ends are included, and low must not exceed high. The standard leaves the distribution's
// algorithm open, so another standard library may draw other cases from the same seed.
int Pick(Random& random, int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(random);
}

bool Chance(Random& random, int percent) { return Pick(random, 0, 99) < percent; }

int16 Edge(Random& random) {
  static const int16 edges[] = {0, 1, -1, 16, 17, 32766, 32767, -32768, -32767, 255, 256};
  return edges[Pick(random, 0, int(sizeof edges / sizeof edges[0]) - 1)];
}

// Mostly the four enabled modes, sometimes any other.
int16 DrawMode(Random& random) {
  static const int16 enabled[] = {plugInModeGrayScale, plugInModeRGBColor, plugInModeGray16,
                                  plugInModeRGB48};
  if (Chance(random, 85)) return enabled[Pick(random, 0, 3)];
  // Either range can still hit an enabled mode by chance.
  return Chance(random, 70) ? int16(Pick(random, 0, 15)) : int16(Pick(random, -32768, 32767));
}

int DrawPlanes(Random& random, int16 mode) {
  if (Chance(random, 10)) return Pick(random, 0, 12);
  const bool gray = mode == plugInModeGrayScale || mode == plugInModeGray16;
  // Modes that are not gray, unknown ones included, are given three colour planes; three in ten
  // cases add one extra plane.
  return (gray ? 1 : 3) + (Chance(random, 30) ? 1 : 0);
}

Rect DrawFilterRect(Random& random, int width, int height) {
  const int16 w = int16(width), h = int16(height);
  // Cases 0 to 6 come up once in ten each; the other three tenths take the whole image.
  switch (Pick(random, 0, 9)) {
    case 0: return Rect{0, 0, 0, 0};
    // A height of 10 and a width of 8 give {9, 7, 1, 1}. A 2 x 2 image gives an empty rectangle,
    // and a 1 x 1 image the whole image.
    case 1: return Rect{int16(h - 1), int16(w - 1), 1, 1};  // reversed
    // At a height of 32767 the cast wraps to -32768, which puts the bottom above the top.
    case 2: return Rect{0, 0, int16(h + 1), w};
    case 3: return Rect{-1, int16(-Pick(random, 0, 3)), h, int16(w + Pick(random, 0, 3))};
    // Braced initializers are evaluated left to right, so the four draws reach the same fields
    // with every compiler.
    case 4: return Rect{Edge(random), Edge(random), Edge(random), Edge(random)};
    case 5: return Rect{h, w, int16(h + 5), int16(w + 5)};  // outside
    case 6: {
      // Top and left stop one short of the far edge, so the ranges below are never empty and the
      // rectangle holds at least one pixel.
      const int16 top = int16(Pick(random, 0, height - 1)), left = int16(Pick(random, 0, width - 1));
      return Rect{top, left, int16(Pick(random, top + 1, height)), int16(Pick(random, left + 1, width))};
    }
    default: return Rect{0, 0, h, w};
  }
}

Suite DrawSuite(Random& random) {
  static const Suite suites[] = {Suite::None, Suite::Full, Suite::Full, Suite::Full,
                                 Suite::Old,  Suite::Short, Suite::WrongVersion};
  return suites[Pick(random, 0, 6)];
}

std::vector<int16> DrawSelectors(Random& random, bool dialog) {
  std::vector<int16> protocol;
  if (dialog) protocol.push_back(filterSelectorParameters);
  protocol.insert(protocol.end(), {filterSelectorPrepare, filterSelectorStart, filterSelectorContinue,
                                   filterSelectorFinish});
  if (Chance(random, 75)) return protocol;
  // Out of order: continue before start, finish twice, about in between,
  // unknown selectors, any of them anywhere.
  std::vector<int16> shuffled;
  const int count = Pick(random, 1, 8);
  for (int i = 0; i < count; ++i) {
    const int kind = Pick(random, 0, 9);
    // Six in ten are the known selectors 0 to 5, two in ten lie in 6 to 40, and the rest are edge
    // values. The dialog choice plays no part in this list.
    shuffled.push_back(kind < 6 ? int16(kind) : kind < 8 ? int16(Pick(random, 6, 40)) : Edge(random));
  }
  return shuffled;
}

}  // namespace

HostileCase DrawCase(uint32_t seed, int index) {
  // Each case has its own generator, so one case can be drawn without those before it. The product
  // wraps modulo 2^32.
  Random random(seed * 2654435761u + uint32_t(index));
  HostileCase c;
  c.seed = seed;
  c.index = index;
  c.mode = DrawMode(random);
  c.planes = DrawPlanes(random, c.mode);
  // These are 32767 x 1 or 1 x up to 32767; above 4096 pixels they are not WellFormed.
  if (Chance(random, 8)) {
    // A long thin image at the 16-bit limit.
    c.width = Chance(random, 50) ? 32767 : 1;
    c.height = c.width == 1 ? Pick(random, 1, 32767) : 1;
  } else {
    c.width = Pick(random, 1, 40);
    c.height = Pick(random, 1, 40);
  }
  c.filterRect = DrawFilterRect(random, c.width, c.height);
  static const Strides strides[] = {Strides::Exact, Strides::Exact, Strides::Exact, Strides::Padded,
                                    Strides::BottomUp, Strides::ShortIn, Strides::ShortOut,
                                    Strides::ShortMask};
  c.strides = strides[Pick(random, 0, 7)];
  const int bytes = c.mode == plugInModeGray16 || c.mode == plugInModeRGB48 ? 2 : 1;
  // Four in five are 0 or the true pixel size. The others range, for 4 planes, from -3 to 15, and
  // may equal a valid value.
  c.columnBytes = Chance(random, 80) ? (Chance(random, 50) ? 0 : c.planes * bytes)
                                     : Pick(random, -3, 3 * c.planes + 3);
  // The draw is skipped for one-byte modes, which shifts every later draw.
  c.highSamples = bytes == 2 && Chance(random, 30);
  c.haveMask = Chance(random, 30);
  c.transparency = Chance(random, 20);
  c.guardBefore = Chance(random, 50);
  c.oldRecord = Chance(random, 25);
  c.noAdvance = Chance(random, 4);
  c.noAbort = Chance(random, 10);
  c.noProgress = Chance(random, 10);
  c.noDisplay = Chance(random, 10);
  c.handles = DrawSuite(random);
  c.descriptors = DrawSuite(random);
  c.nullReaders = Chance(random, 10);
  c.played = Chance(random, 50) ? Pick(random, 1, 100)
                                : int32(std::uniform_int_distribution<int64_t>(INT32_MIN, INT32_MAX)(random));
  c.playInfo = int16(Pick(random, 0, 2));
  static const Block blocks[] = {Block::None, Block::None, Block::Kept, Block::OneByte, Block::Purged,
                                 Block::Unmeasured};
  c.block = blocks[Pick(random, 0, 5)];
  const bool dialog = Chance(random, 12);
  c.confirm = Chance(random, 80);
  c.stopAtAbort = Chance(random, 15) ? Pick(random, 1, 12) : 0;
  c.selectors = DrawSelectors(random, dialog);
  return c;
}

bool HostileCase::WellFormed() const {
  const bool gray = mode == plugInModeGrayScale || mode == plugInModeGray16;
  const bool rgb = mode == plugInModeRGBColor || mode == plugInModeRGB48;
  const int colour = gray ? 1 : 3;
  const int bytes = mode == plugInModeGray16 || mode == plugInModeRGB48 ? 2 : 1;
  // The size test comes first because size() - 4 would wrap for a shorter list. Counting from the
  // end lets a parameters selector stand in front.
  const bool protocol = selectors.size() >= 4 && selectors[selectors.size() - 4] == filterSelectorPrepare &&
                        selectors.back() == filterSelectorFinish;
  // The filterRect, mask, suites and parameter block are not considered, so a case with an odd
  // rectangle can still be well-formed.
  return (gray || rgb) && (planes == colour || planes == colour + 1) &&
         (strides == Strides::Exact || strides == Strides::Padded ||
          strides == Strides::BottomUp) &&
         (columnBytes == 0 || columnBytes == planes * bytes) && protocol && !noAdvance &&
         stopAtAbort == 0 && !oldRecord && width * height <= 4096;
}

std::string HostileCase::Describe() const {
  std::ostringstream text;
  text << "case " << index << " of seed " << seed << ": mode " << mode << ", " << planes
       << " planes, " << width << " x " << height << ", filterRect {" << filterRect.top << ", "
       << filterRect.left << ", " << filterRect.bottom << ", " << filterRect.right << "}, strides "
       << int(strides) << ", columns " << columnBytes << ", selectors";
  for (int16 s : selectors) text << " " << s;
  return text.str();
}
