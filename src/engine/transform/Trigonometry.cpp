#include "engine/transform/Trigonometry.h"

#include <cmath>

namespace {

// pi/2 in three parts (Cody-Waite, as fdlibm splits it): the first two have
// 33 significant bits, so their products with a small quadrant are exact and
// the reduction keeps full precision right next to the axes.
constexpr double HalfPi1 = 1.57079632673412561417e+00;
constexpr double HalfPi2 = 6.07710050630396597660e-11;
constexpr double HalfPi3 = 2.02226624879595063154e-21;
constexpr double TwoOverPi = 6.36619772367581382433e-01;

double OddSine(double r) { return r < 0 ? -std::sin(-r) : std::sin(r); }

double EvenCosine(double r) { return std::cos(r < 0 ? -r : r); }

}  // namespace

SineCosine SinCos(double angle) {
  const double quadrant = std::floor(angle * TwoOverPi + 0.5);
  const double r = ((angle - quadrant * HalfPi1) - quadrant * HalfPi2) - quadrant * HalfPi3;
  const double s = OddSine(r);
  const double c = EvenCosine(r);
  const long long turn = (static_cast<long long>(quadrant) % 4 + 4) % 4;
  switch (turn) {
    case 0: return {s, c};
    case 1: return {c, -s};
    case 2: return {-s, -c};
    default: return {-c, s};
  }
}
