/*
 * Checks the reference transposition and two-dimensional transform on small planes, against worked
 * values, a double-precision spectrum and their own inverse. Memory failures are injected through
 * the counted engine heap, whose live blocks must be back at zero afterwards. The transform leaves
 * its result transposed, so the checks either index it by columns or pass width and height
 * exchanged to the next call.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "EngineMemoryCounters.h"
#include "FakeHost.h"
#include "ReferenceDft.h"
#include "engine/reference/ScalarSteps.h"

namespace {

TEST(TransposePlane, TurnsRowsIntoColumns) {
  std::vector<float> plane = {1, 2, 3, 4, 5, 6};  // 2 rows of 3
  ASSERT_EQ(TransposePlane(3, 2, plane.data()), 0);
  EXPECT_EQ(plane, std::vector<float>({1, 4, 2, 5, 3, 6}));
  // The sizes are exchanged because the plane now has 3 rows of 2; a second transposition restores
  // it.
  ASSERT_EQ(TransposePlane(2, 3, plane.data()), 0);
  EXPECT_EQ(plane, std::vector<float>({1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(EngineBlocksLive(), 0);
}

TEST(TransposePlane, OutOfMemoryLeavesThePlaneUnchanged) {
  std::vector<float> plane = {1, 2, 3, 4, 5, 6};
  // The engine's heap alone is affected; the vectors here still get their memory.
  FailEngineAllocation(1);
  EXPECT_EQ(TransposePlane(3, 2, plane.data()), 1);
  FailEngineAllocation(0);
  EXPECT_EQ(plane, std::vector<float>({1, 2, 3, 4, 5, 6}));
}

TEST(Transform2D, LeavesTheCentredSpectrumTransposed) {
  const int w = 6, h = 5;
  std::mt19937 random(11);
  std::uniform_real_distribution<float> sample(0.0f, 1.0f);
  std::vector<float> re(w * h), im(w * h, 0.0f);
  std::vector<double> samples(w * h);
  // Each float is widened exactly, so the reference starts from the same numbers.
  for (int k = 0; k < w * h; ++k) samples[k] = re[k] = sample(random);
  ASSERT_EQ(Transform2D(nullptr, 1, 0, w, h, re.data(), im.data()), RenderDone);
  const ComplexLine expected = ReferenceCentredSpectrum(samples, w, h);
  for (int l = 0; l < h; ++l) {
    for (int k = 0; k < w; ++k) {
      // Centring by sign alternation multiplies by (-1)^(k + l).
      const double sign = (k + l) % 2 ? -1.0 : 1.0;
      // Row l, column k of the spectrum lies at k * h + l. For l = 2 and k = 3 that is 17, against
      // 15 in the untransposed reference, and the odd sum makes the sign -1.
      EXPECT_NEAR(re[k * h + l], sign * expected[l * w + k].real(), 1e-6) << l << " " << k;
      EXPECT_NEAR(im[k * h + l], sign * expected[l * w + k].imag(), 1e-6) << l << " " << k;
    }
  }
}

TEST(Transform2D, InverseOfTheTransposedSpectrumGivesThePlaneBack) {
  std::mt19937 random(12);
  std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
  for (const auto& size : std::vector<std::pair<int, int>>{{7, 4}, {1, 9}, {9, 1}, {16, 13}}) {
    const int w = size.first, h = size.second;
    std::vector<float> re(w * h), im(w * h);
    for (int k = 0; k < w * h; ++k) {
      re[k] = sample(random);
      im[k] = sample(random);
    }
    const std::vector<float> originalRe = re, originalIm = im;
    ASSERT_EQ(Transform2D(nullptr, 1, 0, w, h, re.data(), im.data()), RenderDone);
    // The inverse gets h and w exchanged, and its own transposition brings the samples back to
    // their first places.
    ASSERT_EQ(Transform2D(nullptr, 1, 1, h, w, re.data(), im.data()), RenderDone);
    for (int k = 0; k < w * h; ++k) {
      ASSERT_NEAR(re[k], originalRe[k], 1e-5) << w << "x" << h << " " << k;
      ASSERT_NEAR(im[k], originalIm[k], 1e-5) << w << "x" << h << " " << k;
    }
  }
  EXPECT_EQ(EngineBlocksLive(), 0);
}

TEST(Transform2D, ReportsMissingMemoryAtEveryAllocation) {
  const int w = 5, h = 3;
  // Each round fails one later allocation, until a transform gets all it asks for; the bound of 50
  // ends the loop if that does not happen.
  for (int site = 1;; ++site) {
    // Fresh planes each round, since a failed transform may have changed them.
    std::vector<float> re(w * h, 1.0f), im(w * h, 0.0f);
    FailEngineAllocation(site);
    const RenderStatus status = Transform2D(nullptr, 1, 0, w, h, re.data(), im.data());
    FailEngineAllocation(0);
    EXPECT_EQ(EngineBlocksLive(), 0) << site;
    if (status == RenderDone) break;
    EXPECT_EQ(status, RenderNoMemory) << site;
    ASSERT_LT(site, 50);
  }
}

}  // namespace
