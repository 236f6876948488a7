/*
 * Checks the plan of a chirp transform (its sizes, tables, memory and release) and then the
 * transform that runs on it. A plan is created for a line length, used for any number of lines in
 * either direction, and released. The transform replaces the line's real and imaginary arrays in
 * place. Its forward direction divides by the length and its inverse does not, so the two in
 * sequence give the line back. Numeric results are compared with closed forms and a reference DFT,
 * and memory tests rely on the process-wide allocation counters.
 */
#include "engine/transform/ChirpPlan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <random>
#include <vector>

#include "EngineMemoryCounters.h"
#include "ReferenceDft.h"
#include "engine/transform/ChirpTransform.h"

namespace {

// A plan that releases itself, so that a failed assertion leaks nothing.
struct ScopedPlan {
  ChirpPlan plan{};
  // Must stay declared after plan: members are initialised in declaration order, and the zeroing
  // of plan would otherwise wipe what CreateChirpPlan had stored in it.
  int status;
  ScopedPlan(int n, int m) : status(CreateChirpPlan(&plan, n, m)) {}
  ~ScopedPlan() {
    // A failed creation holds nothing, so only a successful one is released.
    if (status == 0) ReleaseChirpPlan(&plan);
  }
};

// Both parts start at zero, which the impulse tests rely on when they set a single sample.
struct Line {
  std::vector<float> re, im;
  explicit Line(int n) : re(n), im(n) {}
};

// Takes the generator by reference, so successive calls give different lines while the fixed seeds
// keep a run repeatable.
Line RandomLine(int n, std::mt19937& random) {
  std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
  Line line(n);
  for (int j = 0; j < n; ++j) {
    line.re[j] = sample(random);
    line.im[j] = sample(random);
  }
  return line;
}

ComplexLine ToComplex(const Line& line) {
  ComplexLine x(line.re.size());
  for (size_t j = 0; j < x.size(); ++j) x[j] = {line.re[j], line.im[j]};
  return x;
}

struct PlanSizeCase {
  int n, m, outputs, convolutionSize;
};

TEST(ChirpPlan, SizesItsConvolution) {
  // A request for 1 output or for more than n gives all n; 4 of 10 is taken as it is. Each
  // convolution size listed is the smallest power of two not below n + outputs - 1: 8 + 8 - 1 = 15
  // gives 16, and 10 + 4 - 1 = 13 gives 16 as well.
  static const PlanSizeCase cases[] = {
      {2, 2, 2, 4},   {3, 3, 3, 8},   {5, 5, 5, 16},     {8, 8, 8, 16},
      {100, 100, 100, 256}, {10, 1, 10, 32}, {10, 11, 10, 32}, {10, 4, 4, 16},
      {32767, 32767, 32767, 65536},
  };
  for (const PlanSizeCase& c : cases) {
    ScopedPlan p(c.n, c.m);
    ASSERT_EQ(p.status, 0) << c.n;
    EXPECT_EQ(p.plan.length, c.n);
    EXPECT_EQ(p.plan.outputs, c.outputs) << c.n << " " << c.m;
    EXPECT_EQ(p.plan.convolutionSize, c.convolutionSize) << c.n << " " << c.m;
    EXPECT_EQ(p.plan.fft.size, c.convolutionSize);
    // Each imaginary part directly follows its real part in one block, a layout the tests below
    // use to compare both with one memcmp.
    EXPECT_EQ(p.plan.chirpIm, p.plan.chirpRe + c.n);
    EXPECT_EQ(p.plan.kernelIm, p.plan.kernelRe + c.convolutionSize);
    EXPECT_EQ(p.plan.workIm, p.plan.workRe + c.convolutionSize);
  }
  EXPECT_EQ(EngineBlocksLive(), 0);
}

TEST(ChirpPlan, RefusesLinesOfOneSampleWithoutTouchingThePlan) {
  for (int n : {1, 0, -5}) {
    ChirpPlan plan{};
    // A marker value: if the refusal wrote to the plan at all, even to clear it, 99 would be gone.
    plan.length = 99;
    FailEngineAllocation(0);
    EXPECT_EQ(CreateChirpPlan(&plan, n, n), 1);
    EXPECT_EQ(plan.length, 99);
    EXPECT_EQ(EngineAllocationsRequested(), 0);
  }
}

TEST(ChirpPlan, RefusesLengthsWhoseConvolutionHasNoSize) {
  ChirpPlan plan{};
  // Twice this length is beyond a 32-bit int, so no convolution size can be represented. The
  // status is 2, the same as for lack of memory, and not the 1 given for lines that are too short.
  EXPECT_EQ(CreateChirpPlan(&plan, 0x7fffffff, 0x7fffffff), 2);
  EXPECT_EQ(plan.chirpRe, nullptr);
  EXPECT_EQ(plan.fft.sine, nullptr);
  EXPECT_EQ(EngineBlocksLive(), 0);
}

TEST(ChirpPlan, OutOfMemoryAtEverySiteLeavesNothingHeld) {
  for (auto create : {&CreateChirpPlan, &CreateSharedChirpPlan}) {
    int site = 1;
    // Each turn lets one more allocation succeed before the failure. The loop ends when creation
    // succeeds, which means that site lies past the last allocation and every earlier one has been
    // made to fail once.
    for (;; ++site) {
      ChirpPlan plan{};
      FailEngineAllocation(site);
      const int status = create(&plan, 37, 37);
      // Turned off before the checks, so that the failure cannot reach a later allocation.
      FailEngineAllocation(0);
      if (status == 0) {
        ReleaseChirpPlan(&plan);
        break;
      }
      EXPECT_EQ(status, 2) << site;
      EXPECT_EQ(plan.chirpRe, nullptr);
      EXPECT_EQ(plan.kernelRe, nullptr);
      EXPECT_EQ(plan.workRe, nullptr);
      EXPECT_EQ(plan.fft.sine, nullptr);
      EXPECT_EQ(plan.fft.bitReverse, nullptr);
      EXPECT_EQ(EngineBlocksLive(), 0) << site;
      // Bounds a loop that has no other end if creation keeps failing.
      ASSERT_LT(site, 20) << "a plan that never gets its memory";
    }
    EXPECT_GT(site, 2) << "the tables and the blocks are allocated";
  }
}

// A plan whose lines are transformed elsewhere has the same tables and no
// work block.
TEST(ChirpPlan, ASharedPlanHasTheSameTablesAndNoWorkBlock) {
  for (int n : {2, 37, 1000}) {
    ScopedPlan own(n, n);
    ChirpPlan shared{};
    ASSERT_EQ(CreateSharedChirpPlan(&shared, n, n), 0);
    EXPECT_EQ(shared.workRe, nullptr);
    EXPECT_EQ(shared.workIm, nullptr);
    const int b = own.plan.convolutionSize;
    EXPECT_EQ(shared.convolutionSize, b);
    // Compares 2 * n floats, the real and imaginary parts together, and bit for bit, as both plans
    // should come from the same computation.
    EXPECT_EQ(std::memcmp(shared.chirpRe, own.plan.chirpRe, sizeof(float) * 2 * n), 0);
    EXPECT_EQ(std::memcmp(shared.kernelRe, own.plan.kernelRe, sizeof(float) * 2 * b), 0);
    ReleaseChirpPlan(&shared);
  }
  EXPECT_EQ(EngineBlocksLive(), 0);
}

TEST(ChirpPlan, ReleaseEmptiesThePlan) {
  ChirpPlan plan{};
  ASSERT_EQ(CreateChirpPlan(&plan, 12, 12), 0);
  ReleaseChirpPlan(&plan);
  EXPECT_EQ(plan.length, 0);
  EXPECT_EQ(plan.outputs, 0);
  EXPECT_EQ(plan.convolutionSize, 0);
  EXPECT_EQ(plan.chirpRe, nullptr);
  EXPECT_EQ(plan.chirpIm, nullptr);
  EXPECT_EQ(plan.kernelIm, nullptr);
  EXPECT_EQ(plan.workIm, nullptr);
  EXPECT_EQ(plan.fft.size, 0);
  EXPECT_EQ(EngineBlocksLive(), 0);
}

TEST(ChirpPlan, ChirpFollowsTheSquaredIndex) {
  const int n = 1001;
  ScopedPlan p(n, n);
  ASSERT_EQ(p.status, 0);
  for (int j = 0; j < n; ++j) {
    // The chirp's angle is pi * j * j / n, and adding 2 * n to the squared index adds a full turn.
    // Taking the remainder first keeps the angle below 2 * pi, where the cosine loses nothing to a
    // large argument: j = 1000 gives 1000000 % 2002 = 1002.
    const double angle = 3.14159265358979323846 * double((int64_t(j) * j) % (2 * n)) / n;
    // Within half a float step of the double value.
    ASSERT_NEAR(p.plan.chirpRe[j], std::cos(angle), 3e-8) << j;
    ASSERT_NEAR(p.plan.chirpIm[j], -std::sin(angle), 3e-8) << j;
  }
}

TEST(ChirpTransform, ConstantLineGoesToIndexZero) {
  for (int n = 2; n <= 64; ++n) {
    ScopedPlan p(n, n);
    ASSERT_EQ(p.status, 0);
    Line line(n);
    for (float& v : line.re) v = 0.75f;
    // The forward direction divides by n, so index 0 holds the line's mean, 0.75, and not its sum.
    ChirpTransform(&p.plan, 0, line.re.data(), line.im.data());
    EXPECT_NEAR(line.re[0], 0.75f, 1e-6) << n;
    EXPECT_NEAR(line.im[0], 0.0f, 1e-6) << n;
    for (int k = 1; k < n; ++k) {
      EXPECT_NEAR(line.re[k], 0.0f, 1e-6) << n << " " << k;
      EXPECT_NEAR(line.im[k], 0.0f, 1e-6) << n << " " << k;
    }
  }
}

TEST(ChirpTransform, ImpulseSpreadsOverEveryIndex) {
  for (int n = 2; n <= 64; ++n) {
    ScopedPlan p(n, n);
    ASSERT_EQ(p.status, 0);
    for (int inverse = 0; inverse <= 1; ++inverse) {
      Line line(n);
      line.re[0] = 1.0f;
      ChirpTransform(&p.plan, inverse, line.re.data(), line.im.data());
      // Shows where the scaling sits: for n = 4 the forward result is 0.25 at each index and the
      // inverse result is 1.
      const double expected = inverse ? 1.0 : 1.0 / n;
      for (int k = 0; k < n; ++k) {
        EXPECT_NEAR(line.re[k], expected, 2e-6) << n << " " << inverse << " " << k;
        EXPECT_NEAR(line.im[k], 0.0, 2e-6) << n << " " << inverse << " " << k;
      }
    }
  }
}

TEST(ChirpTransform, LinesOfThree) {
  ScopedPlan p(3, 3);
  ASSERT_EQ(p.status, 0);
  Line first(3);
  first.re[0] = 1.0f;
  ChirpTransform(&p.plan, 0, first.re.data(), first.im.data());
  Line second(3);
  // An impulse at index 1 fixes the sign of the exponent, which one at index 0 cannot, as its
  // result is real. For k = 1 the value is about -0.167 - 0.289i; the opposite sign would turn the
  // imaginary part positive.
  second.re[1] = 1.0f;
  ChirpTransform(&p.plan, 0, second.re.data(), second.im.data());
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(first.re[k], 1.0 / 3, 1e-7) << k;
    EXPECT_NEAR(first.im[k], 0.0, 1e-7) << k;
    const std::complex<double> expected = std::polar(1.0 / 3, -2 * 3.14159265358979323846 * k / 3);
    EXPECT_NEAR(second.re[k], expected.real(), 1e-7) << k;
    EXPECT_NEAR(second.im[k], expected.imag(), 1e-7) << k;
  }
}

TEST(ChirpTransform, AgreesWithTheReferenceDftForEveryLengthUpTo64) {
  std::mt19937 random(2);
  for (int n = 2; n <= 64; ++n) {
    ScopedPlan p(n, n);
    ASSERT_EQ(p.status, 0);
    for (int inverse = 0; inverse <= 1; ++inverse) {
      Line line = RandomLine(n, random);
      const ComplexLine expected = ReferenceDft(ToComplex(line), inverse != 0);
      ChirpTransform(&p.plan, inverse, line.re.data(), line.im.data());
      // The unscaled inverse lets errors grow with the square root of n, and the forward division
      // by n turns that into one over the root. At n = 64 the bounds are 3.2e-5 and 5e-7.
      const double bound = inverse ? 4e-6 * std::sqrt(double(n)) : 4e-6 / std::sqrt(double(n));
      for (int k = 0; k < n; ++k) {
        ASSERT_NEAR(line.re[k], expected[k].real(), bound) << n << " " << inverse << " " << k;
        ASSERT_NEAR(line.im[k], expected[k].imag(), bound) << n << " " << inverse << " " << k;
      }
    }
  }
}

TEST(ChirpTransform, ForwardThenInverseGivesTheLineBack) {
  std::mt19937 random(3);
  std::vector<int> lengths;
  for (int n = 2; n <= 50; ++n) lengths.push_back(n);
  // 997 and 4099 are primes and 1024 is a power of two, so the longer lines do not depend on a
  // length that factors well.
  for (int n : {997, 1024, 4099}) lengths.push_back(n);
  for (int n : lengths) {
    ScopedPlan p(n, n);
    ASSERT_EQ(p.status, 0);
    const Line original = RandomLine(n, random);
    Line line = original;
    ChirpTransform(&p.plan, 0, line.re.data(), line.im.data());
    // Runs on the same plan as the forward call, so whatever that call left in the work block must
    // not matter.
    ChirpTransform(&p.plan, 1, line.re.data(), line.im.data());
    for (int j = 0; j < n; ++j) {
      ASSERT_NEAR(line.re[j], original.re[j], 2e-5) << n << " " << j;
      ASSERT_NEAR(line.im[j], original.im[j], 2e-5) << n << " " << j;
    }
  }
}

TEST(ChirpTransform, InverseLeavesThePlanAsItWas) {
  std::mt19937 random(5);
  const int n = 45;
  ScopedPlan used(n, n);
  ScopedPlan fresh(n, n);
  ASSERT_EQ(used.status, 0);
  ASSERT_EQ(fresh.status, 0);
  const int b = used.plan.convolutionSize;
  // Copies of the tables taken before the inverse runs. The sine table has 3 * b / 4 entries, for
  // example 96 when b is 128.
  const std::vector<float> chirp(used.plan.chirpRe, used.plan.chirpRe + 2 * n);
  const std::vector<float> kernel(used.plan.kernelRe, used.plan.kernelRe + 2 * b);
  const std::vector<float> sine(used.plan.fft.sine, used.plan.fft.sine + 3 * b / 4);
  Line scratch = RandomLine(n, random);
  ChirpTransform(&used.plan, 1, scratch.re.data(), scratch.im.data());
  EXPECT_EQ(std::memcmp(chirp.data(), used.plan.chirpRe, chirp.size() * sizeof(float)), 0);
  EXPECT_EQ(std::memcmp(kernel.data(), used.plan.kernelRe, kernel.size() * sizeof(float)), 0);
  EXPECT_EQ(std::memcmp(sine.data(), used.plan.fft.sine, sine.size() * sizeof(float)), 0);

  const Line input = RandomLine(n, random);
  Line afterInverse = input;
  Line onFresh = input;
  ChirpTransform(&used.plan, 0, afterInverse.re.data(), afterInverse.im.data());
  ChirpTransform(&fresh.plan, 0, onFresh.re.data(), onFresh.im.data());
  // Exact equality is meant: with the same tables both plans go through the same arithmetic, so
  // any difference would come from something the inverse left behind.
  EXPECT_EQ(afterInverse.re, onFresh.re);
  EXPECT_EQ(afterInverse.im, onFresh.im);
}

}  // namespace
