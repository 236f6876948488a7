/*
 * Tests the FFT plan in layers: the sizes CreateFftPlan takes and the state it leaves after a
 * refusal or a failed allocation, the sine and bit-reversal tables built alone, then FftInPlace
 * against ReferenceDft. The allocation tests share global counters that FailEngineAllocation arms,
 * so a plan must be released before live blocks are compared with zero.
 */
#include "engine/transform/FftPlan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "EngineMemoryCounters.h"
#include "ReferenceDft.h"

namespace {

TEST(FftPlan, AcceptsPowersOfTwoFromFourAndNothingElse) {
  struct Case {
    int n, status;
  };
  static const Case cases[] = {
      {4, 0},  {8, 0},  {16, 0},  {1024, 0}, {65536, 0}, {-4, 1},
      {0, 1},  {1, 1},  {2, 1},   {3, 1},    {6, 1},     {12, 1}, {100, 1},
  };
  for (const Case& c : cases) {
    // The size 77 is a marker that no case uses, so a write to a refused plan shows.
    FftPlan plan{77, nullptr, nullptr};
    // Zero arms no failure. The call must also restart the request count, since accepted sizes
    // earlier in the table have already allocated.
    FailEngineAllocation(0);
    ASSERT_EQ(CreateFftPlan(&plan, c.n), c.status) << c.n;
    if (c.status != 0) {
      EXPECT_EQ(plan.size, 77) << "a refused size leaves the plan untouched";
      EXPECT_EQ(EngineAllocationsRequested(), 0);
      continue;
    }
    EXPECT_EQ(plan.size, c.n);
    EXPECT_NE(plan.sine, nullptr);
    EXPECT_NE(plan.bitReverse, nullptr);
    ReleaseFftPlan(&plan);
    EXPECT_EQ(plan.size, 0);
    EXPECT_EQ(plan.sine, nullptr);
    EXPECT_EQ(plan.bitReverse, nullptr);
  }
  EXPECT_EQ(EngineBlocksLive(), 0);
}

TEST(FftPlan, OutOfMemoryAtEitherTableLeavesAnEmptyPlan) {
  // With the second allocation failing, the first table already exists; the live block count shows
  // that it was freed again.
  for (int site = 1; site <= 2; ++site) {
    FftPlan plan{};
    FailEngineAllocation(site);
    EXPECT_EQ(CreateFftPlan(&plan, 64), 2) << site;
    FailEngineAllocation(0);
    EXPECT_EQ(plan.size, 0);
    EXPECT_EQ(plan.sine, nullptr);
    EXPECT_EQ(plan.bitReverse, nullptr);
    EXPECT_EQ(EngineBlocksLive(), 0);
  }
}

TEST(FftPlan, SmallSineTablesAreFilledBySymmetry) {
  const float r = float(std::sin(3.14159265358979323846 / 4));
  struct Case {
    int n;
    std::vector<float> expected;
  };
  // Three quarters of a turn are stored: for n = 8, indices 0 to 5, with the peak at 2 and the
  // zero crossing at 4.
  const Case cases[] = {{4, {0.0f, 1.0f, 0.0f}}, {8, {0.0f, r, 1.0f, r, 0.0f, -r}}};
  for (const Case& c : cases) {
    std::vector<float> sine(3 * c.n / 4);
    BuildSineTable(c.n, sine.data());
    EXPECT_EQ(sine, c.expected) << c.n;
    // The comparison above cannot see this, because -0.0f == 0.0f.
    EXPECT_FALSE(std::signbit(sine[c.n / 2])) << "index n/2 must end as +0";
  }
}

TEST(FftPlan, SineTableMatchesTheSineWithinFloatRounding) {
  for (int n = 16; n <= 4096; n *= 4) {
    std::vector<float> sine(3 * n / 4);
    BuildSineTable(n, sine.data());
    // The tolerance is about the spacing of floats just below 1, 2^-24 or 5.96e-8.
    for (int k = 0; k < 3 * n / 4; ++k)
      EXPECT_NEAR(sine[k], std::sin(2 * 3.14159265358979323846 * k / n), 6e-8) << n << " " << k;
  }
}

TEST(FftPlan, BitReverseTableOfEight) {
  int32_t table[8];
  BuildBitReverseTable(8, table);
  // Index 3 is 011 in binary and reverses to 110, which is 6.
  const int32_t expected[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(table[i], expected[i]) << i;
}

TEST(FftPlan, BitReverseTableReversesTheLowBits) {
  const int n = 1024;
  std::vector<int32_t> table(n);
  BuildBitReverseTable(n, table.data());
  for (int i = 0; i < n; ++i) {
    int reversed = 0;
    // 1024 is 2^10, so bit 0 moves to bit 9: index 1 maps to 512.
    for (int bit = 0; bit < 10; ++bit) reversed |= ((i >> bit) & 1) << (9 - bit);
    ASSERT_EQ(table[i], reversed) << i;
  }
}

TEST(FftPlan, AgreesWithTheReferenceDftInBothDirections) {
  std::mt19937 random(4);
  std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
  for (int n = 4; n <= 4096; n *= 2) {
    FftPlan plan{};
    ASSERT_EQ(CreateFftPlan(&plan, n), 0);
    for (int inverse = 0; inverse <= 1; ++inverse) {
      std::vector<float> re(n), im(n);
      // A copy for the reference, as the transform overwrites re and im.
      ComplexLine x(n);
      for (int j = 0; j < n; ++j) {
        re[j] = sample(random);
        im[j] = sample(random);
        x[j] = {re[j], im[j]};
      }
      FftInPlace(&plan, inverse, re.data(), im.data());
      const ComplexLine expected = ReferenceDft(x, inverse != 0);
      // Float rounding grows with log n; the inverse is unscaled, so with sqrt n.
      const double bound = (inverse ? std::sqrt(double(n)) : 1.0 / std::sqrt(double(n))) * 2e-6;
      // At n = 4096 the bound is about 3.1e-8 forward and 1.3e-4 inverse.
      for (int k = 0; k < n; ++k) {
        ASSERT_NEAR(re[k], expected[k].real(), bound) << n << " " << inverse << " " << k;
        ASSERT_NEAR(im[k], expected[k].imag(), bound) << n << " " << inverse << " " << k;
      }
    }
    ReleaseFftPlan(&plan);
  }
}

}  // namespace
