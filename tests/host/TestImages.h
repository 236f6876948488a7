// Images that tests write and compare: deterministic noise in every layout.
#pragma once

#include <cstdint>

#include "Image.h"

// Pseudo-random samples from seed; 16-bit samples within the host range.
Image NoiseImage(int width, int height, int colourPlanes, bool alpha, int depth, uint32_t seed);
