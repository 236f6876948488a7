// Photoshop files (PSD, version 1): the merged image that every file holds
// after its layers, in RGB or gray, 8 or 16 bits, raw or in run lengths.
// Read here rather than by stb_image, whose PSD reader takes 16-bit run
// lengths for 8-bit ones, tests for 16 bits in the wrong field and un-mattes
// transparent pixels without clamping (an out-of-range conversion).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "Image.h"

// After CheckPsdFile: the merged image with its transparency, colour
// un-matted from the white that Photoshop composites it on.
bool DecodePsd(const std::uint8_t* data, std::size_t size, Image& image, std::string& problem);
