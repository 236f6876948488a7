// The orientation that a JPEG's Exif data asks viewers to show it in.
// filterhost filters the pixels as stored, and says so when a photograph
// asks to be turned.
#pragma once

#include <cstddef>
#include <cstdint>

// Exif's orientation tag, 1 to 8 (1: as stored); 1 when the file has none.
int JpegExifOrientation(const std::uint8_t* data, std::size_t size);
// "turned 90 degrees clockwise", ... for orientations 2 to 8.
const char* OrientationWords(int orientation);
