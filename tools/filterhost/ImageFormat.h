// The image file formats that filterhost meets, told apart by their first
// bytes so that a refusal can name what the file is.
#pragma once

#include <cstddef>
#include <cstdint>

enum class ImageFormat { Png, Jpeg, Bmp, Tga, Psd, Unknown, Gif, Tiff, WebP, Pnm, Hdr, Psb };

// TGA has no signature: a file that starts like none of the others is
// Unknown, and only the TGA reader can tell whether it is one.
ImageFormat SniffImageFormat(const std::uint8_t* data, std::size_t size);
// "PNG", "JPEG", ...; "unknown" for Unknown.
const char* ImageFormatName(ImageFormat format);
// PNG, JPEG, BMP, TGA and PSD; the others are named only to be refused.
bool ImageFormatIsRead(ImageFormat format);
