#include "PngFilters.h"

#include <cstdlib>

namespace {

std::uint8_t Paeth(int a, int b, int c) {
  int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return std::uint8_t(a);
  return std::uint8_t(pb <= pc ? b : c);
}

std::uint8_t Filtered(int type, const std::uint8_t* row, const std::uint8_t* previous, std::size_t i, int pixelBytes) {
  int a = i >= std::size_t(pixelBytes) ? row[i - pixelBytes] : 0;
  int b = previous[i];
  int c = i >= std::size_t(pixelBytes) ? previous[i - pixelBytes] : 0;
  switch (type) {
    case 1: return std::uint8_t(row[i] - a);
    case 2: return std::uint8_t(row[i] - b);
    case 3: return std::uint8_t(row[i] - (a + b) / 2);
    case 4: return std::uint8_t(row[i] - Paeth(a, b, c));
    default: return row[i];
  }
}

std::uint64_t Cost(int type, const std::uint8_t* row, const std::uint8_t* previous, std::size_t rowBytes, int pixelBytes) {
  std::uint64_t sum = 0;
  for (std::size_t i = 0; i < rowBytes; ++i) sum += std::abs(int(std::int8_t(Filtered(type, row, previous, i, pixelBytes))));
  return sum;
}

}  // namespace

void FilterRow(const std::uint8_t* row, const std::uint8_t* previous, std::size_t rowBytes, int pixelBytes,
               std::uint8_t* out) {
  int best = 0;
  std::uint64_t bestCost = Cost(0, row, previous, rowBytes, pixelBytes);
  for (int type = 1; type <= 4; ++type) {
    std::uint64_t cost = Cost(type, row, previous, rowBytes, pixelBytes);
    if (cost < bestCost) {
      best = type;
      bestCost = cost;
    }
  }
  out[0] = std::uint8_t(best);
  for (std::size_t i = 0; i < rowBytes; ++i) out[1 + i] = Filtered(best, row, previous, i, pixelBytes);
}
