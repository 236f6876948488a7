// Images that tests write and compare: deterministic noise and a photo-like
// scene in every layout, and encoders for every format filterhost reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Image.h"

// Pseudo-random samples from seed; 16-bit samples within the host range.
Image NoiseImage(int width, int height, int colourPlanes, bool alpha, int depth, uint32_t seed);
// Smooth gradients, soft edges and a little grain, as a photograph has:
// what PNG's row filters are for.
Image PhotoLikeImage(int width, int height, int colourPlanes, int depth, uint32_t seed);
// Sets every alpha sample to opaque (8 or 16 bits).
void MakeOpaque(Image& image);

using Bytes = std::vector<uint8_t>;

// 8-bit images only: stb_image_write's encoders. JPEG at the given quality;
// TGA with or without run lengths.
Bytes EncodeJpeg(const Image& image, int quality);
// A one-component (gray) baseline JPEG of an 8-bit gray image, which
// stb_image_write does not write: each 8 x 8 block as its mean (DC only).
Bytes EncodeGrayJpeg(const Image& image);
Bytes EncodeBmp(const Image& image);
Bytes EncodeTga(const Image& image, bool runLengths);
// stb_image_write's PNG writer, the one filterhost used before zlib.
Bytes EncodeStbPng(const Image& image);
// A flattened RGB or gray PSD (8 or 16 bits), the alpha plane as the
// channel after the colours; run lengths (PackBits rows) or raw samples.
Bytes EncodePsd(const Image& image, bool runLengths);
// The bytes filterhost's former writer took: unfiltered rows through stb's
// deflate at level 8, and the chunks around them.
size_t FormerWriterSize(const Image& image);
// filterhost's own PNG writer; empty when it fails.
Bytes EncodePng(const Image& image);

bool WriteBytes(const std::string& path, const Bytes& bytes);
Bytes ReadBytes(const std::string& path);
