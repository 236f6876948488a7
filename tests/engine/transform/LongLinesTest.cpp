// Long and awkward line lengths against FFTW in double precision: the chirp
// transform's error stays at the level of float rounding however long the
// line and whatever its factors.
#include <fftw3.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/transform/ChirpTransform.h"

namespace {

struct LongLine {
  int n;
  double bound;  // on the relative error of the whole line, in the 2-norm
};

// A prime above a power of two, a prime, one below a power of two, and a
// power of two, which still goes through the chirp path.
const LongLine lines[] = {{4097, 2e-6}, {16411, 3e-6}, {32767, 3e-6}, {65536, 3e-6}};

TEST(ChirpTransform, LongLinesAgreeWithFftwInDoublePrecision) {
  std::mt19937 random(5);
  std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
  for (const LongLine& line : lines) {
    const int n = line.n;
    std::vector<float> re(n), im(n);
    fftw_complex* x = fftw_alloc_complex(n);
    for (int j = 0; j < n; ++j) {
      x[j][0] = re[j] = sample(random);
      x[j][1] = im[j] = sample(random);
    }
    fftw_plan plan = fftw_plan_dft_1d(n, x, x, FFTW_FORWARD, FFTW_ESTIMATE);
    fftw_execute(plan);
    ChirpPlan chirp{};
    ASSERT_EQ(CreateChirpPlan(&chirp, n, n), 0);
    ChirpTransform(&chirp, 0, re.data(), im.data());
    ReleaseChirpPlan(&chirp);
    // The forward transform here is scaled by 1/N; FFTW's is not.
    double error = 0, norm = 0;
    for (int k = 0; k < n; ++k) {
      const double er = re[k] * double(n) - x[k][0];
      const double ei = im[k] * double(n) - x[k][1];
      error += er * er + ei * ei;
      norm += x[k][0] * x[k][0] + x[k][1] * x[k][1];
    }
    EXPECT_LT(std::sqrt(error / norm), line.bound) << n;
    fftw_destroy_plan(plan);
    fftw_free(x);
  }
}

}  // namespace
