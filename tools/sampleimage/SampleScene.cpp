/*
 * Fills each colour plane from its own function of continuous pixel coordinates. SampleScene picks
 * the function by plane index, and PixelValue averages it within each pixel. Every shape must stay
 * within 0 to 1, or the scaled mean would not fit a byte.
 */
#include "SampleScene.h"

#include <cmath>

namespace {

constexpr int size = 512;
constexpr int subsamples = 4;  // per axis, to smooth the edges
const double pi = std::acos(-1.0);

double Gratings(double x, double y) {
  // 512 / 8 gives 64 whole periods across the width, so this grating meets itself at the left and
  // right borders.
  double vertical = std::cos(2 * pi * x / 8.0);
  double angle = 30.0 * pi / 180.0;
  double diagonal = std::cos(2 * pi * (x * std::cos(angle) + y * std::sin(angle)) / 13.0);
  return 0.5 + 0.25 * vertical + 0.25 * diagonal;
}

double RotatedSquare(double x, double y) {
  double angle = 20.0 * pi / 180.0, cx = x - size / 2.0, cy = y - size / 2.0;
  // Turns the point into the square's own axes, where the 120-pixel square needs just two range
  // tests.
  double u = cx * std::cos(angle) + cy * std::sin(angle);
  double v = -cx * std::sin(angle) + cy * std::cos(angle);
  return std::fabs(u) < 60 && std::fabs(v) < 60 ? 1.0 : 0.0;
}

double Disc(double x, double y) {
  double cx = x - size / 2.0, cy = y - size / 2.0;
  return cx * cx + cy * cy < 40.0 * 40.0 ? 1.0 : 0.0;
}

// The mean of a shape over one pixel, as 8-bit value.
uint8_t PixelValue(double (*shape)(double, double), int px, int py) {
  // With 8 of 16 samples inside an edge, 127.5 rounds to 128.
  double sum = 0;
  for (int sy = 0; sy < subsamples; ++sy)
    for (int sx = 0; sx < subsamples; ++sx)
      sum += shape(px + (sx + 0.5) / subsamples, py + (sy + 0.5) / subsamples);
  return uint8_t(std::lround(255.0 * sum / (subsamples * subsamples)));
}

}  // namespace

Image SampleScene() {
  Image image;
  image.width = image.height = size;
  image.colourPlanes = 3;
  image.samples.resize(image.RowBytes() * size);
  double (*const shapes[3])(double, double) = {Gratings, RotatedSquare, Disc};
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      for (int p = 0; p < 3; ++p) image.Row(y)[x * 3 + p] = PixelValue(shapes[p], x, y);
  return image;
}
