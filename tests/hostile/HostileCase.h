// One case of the hostile host campaign: everything a careless or hostile
// host may get wrong, drawn from a seeded generator, so that the seed and
// the case number name a case exactly.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "api/PluginApi.h"

enum class Strides { Exact, Padded, BottomUp, ShortIn, ShortOut, ShortMask };
enum class Suite { None, Full, Old, Short, WrongVersion };
// The parameter handle the host hands over: none, one of ours, a one-byte
// block whose size a suite or global memory tells, a purged one, or a
// one-byte block whose size nothing tells, against a no-access page.
enum class Block { None, Kept, OneByte, Purged, Unmeasured };

struct HostileCase {
  uint32_t seed = 0;
  int index = 0;
  int16 mode = plugInModeRGBColor;
  int planes = 3;
  int width = 1, height = 1;  // of the image
  Rect filterRect{};
  Strides strides = Strides::Exact;
  int32 columnBytes = 0;  // what the host puts in inColumnBytes and outColumnBytes
  bool highSamples = false;  // 16-bit samples above 32768
  bool haveMask = false;
  bool transparency = false;  // inTransparencyMask set
  bool guardBefore = false;   // buffers start at a no-access page (else end at one)
  bool oldRecord = false;     // the record of old hosts, cut short at a guard page
  // Procedures the host leaves null.
  bool noAdvance = false, noAbort = false, noProgress = false, noDisplay = false;
  Suite handles = Suite::None;
  Suite descriptors = Suite::None;
  bool nullReaders = false;  // descriptor reading procedures null in a suite that counts them
  int32 played = 50;         // the Amnt value a descriptor plays
  int16 playInfo = plugInDialogDontDisplay;
  Block block = Block::None;
  bool confirm = true;  // how the dialog is answered
  int stopAtAbort = 0;  // 0: never
  std::vector<int16> selectors;

  // A case the plug-in must filter as asked: the output is then compared
  // with the double-precision reference.
  bool WellFormed() const;
  std::string Describe() const;
};

HostileCase DrawCase(uint32_t seed, int index);
