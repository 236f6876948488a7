// The demo's synthetic image: red holds two gratings, green a rotated
// square, blue a disc; each plane's spectrum then shows its own shape: two
// pairs of points, a rotated sinc cross, and the rings of a disc.
#pragma once

#include "Image.h"

// 512 x 512 RGB, 8 bits.
Image SampleScene();
