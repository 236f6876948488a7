#include "engine/transform/LanePlan.h"

#include <cstdint>

#include "engine/memory/EngineMemory.h"

namespace {

// Work lines start on a cache line; the heap of a 32-bit Windows process
// guarantees only 8 bytes.
constexpr uintptr_t LineAlignment = 64;
// The imaginary half of the staged strip starts this many floats past a
// multiple of 4 KiB from the real half: loads that follow stores at an
// address equal in the low twelve bits wait for them (4K aliasing), and
// every group reads and writes both at the same index.
constexpr uint64_t AliasingSkew = 48;

float* Aligned(void* at) {
  const uintptr_t address = reinterpret_cast<uintptr_t>(at);
  return reinterpret_cast<float*>((address + LineAlignment - 1) & ~(LineAlignment - 1));
}

// The twiddles of every stage in the order the stages read them, from the
// plan's own sine table, so that the values are the scalar stage's values.
void FillTwiddles(const FftPlan& fft, float* twiddleRe, float* twiddleIm) {
  const int32_t n = fft.size;
  twiddleRe[0] = twiddleIm[0] = 0.0f;
  for (int32_t h = 1; h < n; h *= 2) {
    const int32_t stride = n / (2 * h);
    for (int32_t k = 0; k < h; ++k) {
      twiddleRe[h + k] = fft.sine[n / 4 + k * stride];
      twiddleIm[h + k] = fft.sine[k * stride];
    }
  }
}

// Index k of a line of 2^m elements as (a, c, d): a the top q bits, d the
// low q bits, c those between; reversal maps it to (rev d, rev c, rev a).
// Taken tile by tile (one c with all a and d), the reads and the writes of
// the permutation each stay within 2^q runs of 2^q neighbouring elements,
// whole cache lines, instead of one element per line all over the line.
struct TileOrder {
  int32_t m, q;
  int32_t Tiles() const { return int32_t(1) << (m - 2 * q); }
  int32_t Side() const { return int32_t(1) << q; }
  int32_t Index(int32_t a, int32_t c, int32_t d) const { return a << (m - q) | c << q | d; }
};

TileOrder TileOrderOf(int32_t size) {
  TileOrder order{0, 0};
  while ((int32_t(1) << order.m) < size) ++order.m;
  order.q = order.m / 2 < 3 ? order.m / 2 : 3;
  return order;
}

void FillSwaps(const FftPlan& fft, LanePlan* lanePlan) {
  const TileOrder t = TileOrderOf(fft.size);
  int32_t* pairs = lanePlan->swaps;
  int32_t fixed = fft.size;
  for (int32_t c = 0; c < t.Tiles(); ++c) {
    const int32_t partner = fft.bitReverse[c << t.q] >> t.q;
    if (partner < c) continue;
    for (int32_t a = 0; a < t.Side(); ++a) {
      for (int32_t d = 0; d < t.Side(); ++d) {
        const int32_t k = t.Index(a, c, d);
        const int32_t r = fft.bitReverse[k];
        if (k == r) {
          lanePlan->swaps[--fixed] = k;
        } else if (partner > c || k < r) {
          *pairs++ = k;
          *pairs++ = r;
        }
      }
    }
  }
  lanePlan->swapPairs = int32_t(pairs - lanePlan->swaps) / 2;
  lanePlan->fixedPoints = fft.size - fixed;
  // The fixed points were stored from the end down; the list wants them
  // right after the pairs.
  for (int32_t i = 0; i < lanePlan->fixedPoints; ++i) pairs[i] = lanePlan->swaps[fixed + i];
}

// The first elements of the groups of four below b/2 in tile order; for
// short lines, whose tiles are narrower than four, in natural order.
void FillLoadOrder(const FftPlan& fft, LanePlan* lanePlan) {
  const TileOrder t = TileOrderOf(fft.size);
  int32_t* at = lanePlan->loadOrder;
  if (t.q < 2) {
    for (int32_t j = 0; j < fft.size / 2; j += 4) *at++ = j;
  } else {
    for (int32_t c = 0; c < t.Tiles(); ++c)
      for (int32_t a = 0; a < t.Side() / 2; ++a)
        for (int32_t d = 0; d < t.Side(); d += 4) *at++ = t.Index(a, c, d);
  }
  lanePlan->loadGroups = int32_t(at - lanePlan->loadOrder);
}

uint64_t WholeLines(uint64_t floats) {
  constexpr uint64_t lineFloats = LineAlignment / sizeof(float);
  return (floats + lineFloats - 1) / lineFloats * lineFloats;
}

}  // namespace

int CreateLanePlan(LanePlan* lanePlan, const ChirpPlan& plan, int lanes) {
  *lanePlan = LanePlan{};
  // Two twiddle tables, the swap list and the load order, each rounded to
  // whole cache lines.
  const uint64_t tableFloats = WholeLines(uint64_t(plan.convolutionSize));
  void* block = EngineAllocate(4 * tableFloats + LineAlignment / sizeof(float), sizeof(float));
  if (block == nullptr) return 2;
  float* at = Aligned(block);
  lanePlan->lanes = lanes;
  lanePlan->block = block;
  lanePlan->twiddleRe = at;
  lanePlan->twiddleIm = at + tableFloats;
  lanePlan->swaps = reinterpret_cast<int32_t*>(at + 2 * tableFloats);
  lanePlan->loadOrder = reinterpret_cast<int32_t*>(at + 3 * tableFloats);
  FillTwiddles(plan.fft, lanePlan->twiddleRe, lanePlan->twiddleIm);
  FillSwaps(plan.fft, lanePlan);
  FillLoadOrder(plan.fft, lanePlan);
  return 0;
}

void ReleaseLanePlan(LanePlan* lanePlan) {
  EngineFree(lanePlan->block);
  *lanePlan = LanePlan{};
}

int CreateLaneScratch(LaneScratch* scratch, int32_t convolutionSize, int32_t stripRows, int lanes,
                      int stripColumns) {
  *scratch = LaneScratch{};
  const uint64_t workFloats = uint64_t(convolutionSize) * uint64_t(lanes);
  const uint64_t stripFloats = uint64_t(stripRows) * uint64_t(stripColumns) + AliasingSkew;
  const uint64_t total =
      2 * workFloats + AliasingSkew + 2 * stripFloats + LineAlignment / sizeof(float);
  void* block = EngineAllocate(total, sizeof(float));
  if (block == nullptr) return 2;
  scratch->block = block;
  scratch->workRe = Aligned(block);
  // Element j of lane l: real part at [j x 2 lanes + l], imaginary part
  // `lanes` floats later.
  scratch->workIm = scratch->workRe + lanes;
  if (stripColumns > 0) {
    scratch->stripRe = scratch->workRe + 2 * workFloats;
    scratch->stripIm = scratch->stripRe + stripFloats;
  }
  return 0;
}

void ReleaseLaneScratch(LaneScratch* scratch) {
  EngineFree(scratch->block);
  *scratch = LaneScratch{};
}
