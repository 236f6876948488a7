// PNG's five row filters, and the choice of one per row by the usual
// heuristic: the filter whose output, read as signed bytes, sums to the
// smallest magnitude.
#pragma once

#include <cstddef>
#include <cstdint>

// Writes the chosen filter's type byte, then its rowBytes bytes, to out.
// previous is the row above (zeros for the first row), pixelBytes the
// distance to the sample's left neighbour.
void FilterRow(const std::uint8_t* row, const std::uint8_t* previous, std::size_t rowBytes, int pixelBytes,
               std::uint8_t* out);
