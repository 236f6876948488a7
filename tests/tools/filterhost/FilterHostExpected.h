// What filterhost must make of an image: the engine's spectrum of the
// filtered area, blended through the mask as the host blends it, alpha and
// everything outside the area as they were.
#pragma once

#include "Image.h"
#include "api/PluginApi.h"

Image ExpectedResult(const Image& source, const Rect& area, const Image* mask, int16 brightness);
// The whole image, no mask.
Image ExpectedResult(const Image& source, int16 brightness);
