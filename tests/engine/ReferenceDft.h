// A double-precision DFT written from the definition, to check the engine
// against.
#pragma once

#include <complex>
#include <vector>

using ComplexLine = std::vector<std::complex<double>>;

// forward: (1/N) sum x[j] e^(-2 pi i jk/N); inverse: sum x[j] e^(+2 pi i jk/N).
ComplexLine ReferenceDft(const ComplexLine& x, bool inverse);

// The centred spectrum the render writes before the magnitude: G(l, k) of a
// w x h plane (row-major), normalised by 1/(w h), frequencies k - w/2 and
// l - h/2.
ComplexLine ReferenceCentredSpectrum(const std::vector<double>& plane, int w, int h);
