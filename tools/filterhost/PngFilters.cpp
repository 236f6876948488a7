/*
 * Tries the five PNG filters on one row and keeps the cheapest result. FilterRow has Apply write
 * each candidate into a scratch row, Cost rates it, and a better one is copied to out behind its
 * type byte, so out needs rowBytes + 1 bytes. Both input rows must hold unfiltered bytes, since
 * the differences are taken from them.
 */
#include "PngFilters.h"

#include <cstdlib>
#include <vector>

namespace {

int Paeth(int a, int b, int c) {
  int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  // Ties go to a, then b, then c, the order a PNG decoder repeats. With a=10, b=20, c=12, p is 18
  // and b is nearest.
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// One filter over the row, into out; each a loop of its own, since the
// writer runs all five over every row.
void Apply(int type, const std::uint8_t* row, const std::uint8_t* up, std::size_t n, std::size_t bpp,
           std::uint8_t* out) {
  std::size_t i = 0;
  switch (type) {
    case 0:
      for (; i < n; ++i) out[i] = row[i];
      break;
    case 1:
      for (; i < bpp && i < n; ++i) out[i] = row[i];
      for (; i < n; ++i) out[i] = std::uint8_t(row[i] - row[i - bpp]);
      break;
    case 2:
      for (; i < n; ++i) out[i] = std::uint8_t(row[i] - up[i]);
      break;
    case 3:
      for (; i < bpp && i < n; ++i) out[i] = std::uint8_t(row[i] - up[i] / 2);
      for (; i < n; ++i) out[i] = std::uint8_t(row[i] - (row[i - bpp] + up[i]) / 2);
      break;
    default:
      // The missing left neighbours count as 0, for which Paeth would give up[i] too.
      for (; i < bpp && i < n; ++i) out[i] = std::uint8_t(row[i] - up[i]);
      for (; i < n; ++i) out[i] = std::uint8_t(row[i] - Paeth(row[i - bpp], up[i], up[i - bpp]));
      break;
  }
}

std::uint64_t Cost(const std::uint8_t* filtered, std::size_t n) {
  std::uint64_t sum = 0;
  // Differences wrap around zero, so 255 counts as 1 and 128 as 128.
  for (std::size_t i = 0; i < n; ++i) sum += std::uint64_t(std::abs(int(std::int8_t(filtered[i]))));
  return sum;
}

}  // namespace

void FilterRow(const std::uint8_t* row, const std::uint8_t* previous, std::size_t rowBytes, int pixelBytes,
               std::uint8_t* out) {
  thread_local std::vector<std::uint8_t> trial;
  trial.resize(rowBytes);
  std::uint64_t bestCost = UINT64_MAX;
  for (int type = 0; type <= 4; ++type) {
    Apply(type, row, previous, rowBytes, std::size_t(pixelBytes), trial.data());
    std::uint64_t cost = Cost(trial.data(), rowBytes);
    // On a tie the lower type stays.
    if (cost >= bestCost) continue;
    bestCost = cost;
    out[0] = std::uint8_t(type);
    std::copy(trial.begin(), trial.end(), out + 1);
  }
}
