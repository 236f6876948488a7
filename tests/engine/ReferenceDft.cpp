/*
 * Computes Fourier transforms by direct summation in double precision, slow but simple enough to
 * compare against. ReferenceDft takes one line in either direction. ReferenceCentredSpectrum takes
 * a plane in two passes, rows into an intermediate array and then columns out of it, dividing by w
 * in the first and by h in the second.
 */
#include "ReferenceDft.h"

#include <cmath>

namespace {
constexpr double Pi = 3.14159265358979323846;
}

ComplexLine ReferenceDft(const ComplexLine& x, bool inverse) {
  const size_t n = x.size();
  const double sign = inverse ? 1.0 : -1.0;
  ComplexLine result(n);
  for (size_t k = 0; k < n; ++k) {
    std::complex<double> sum = 0.0;
    for (size_t j = 0; j < n; ++j) {
      // j k reduced mod n keeps the angle small and exact.
      const double angle = sign * 2.0 * Pi * double((j * k) % n) / double(n);
      sum += x[j] * std::polar(1.0, angle);
    }
    // Only the forward direction divides by n, so forward followed by inverse gives the line back.
    result[k] = inverse ? sum : sum / double(n);
  }
  return result;
}

ComplexLine ReferenceCentredSpectrum(const std::vector<double>& plane, int w, int h) {
  // Rows first: row r's transform at frequency k - w/2, then the columns.
  std::vector<std::complex<double>> rows(size_t(w) * h);
  for (int r = 0; r < h; ++r) {
    for (int k = 0; k < w; ++k) {
      std::complex<double> sum = 0.0;
      // An odd width gets half-integer frequencies: w = 3 gives -1.5, -0.5 and 0.5, never zero,
      // while w = 4 reaches zero at k = 2.
      const double f = k - w / 2.0;
      for (int c = 0; c < w; ++c)
        sum += plane[size_t(r) * w + c] * std::polar(1.0, -2.0 * Pi * f * c / w);
      rows[size_t(r) * w + k] = sum / double(w);
    }
  }
  ComplexLine result(size_t(w) * h);
  for (int l = 0; l < h; ++l) {
    const double f = l - h / 2.0;
    for (int k = 0; k < w; ++k) {
      std::complex<double> sum = 0.0;
      for (int r = 0; r < h; ++r) sum += rows[size_t(r) * w + k] * std::polar(1.0, -2.0 * Pi * f * r / h);
      result[size_t(l) * w + k] = sum / double(h);
    }
  }
  return result;
}
