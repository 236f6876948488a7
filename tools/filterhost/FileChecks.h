// Whether a file of a format that filterhost reads is whole and sound,
// checked before stb_image decodes it: stb reads past the end of a file as
// zeros, skips PNG's checksums and stops at the first problem without always
// saying which. Each check gives the problem in words for the user.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The chunk layout, every chunk's CRC, the header's fields, and the image
// data: a complete zlib stream (Adler-32 included) of at least the size
// the header gives.
bool CheckPngFile(const std::uint8_t* data, std::size_t size, std::string& problem);
// The segments up to the first scan, and an end-of-image marker after it.
bool CheckJpegFile(const std::uint8_t* data, std::size_t size, std::string& problem);
// The headers, and the pixel rows that they promise.
bool CheckBmpFile(const std::uint8_t* data, std::size_t size, std::string& problem);
// The header, the colour map and every pixel (every run-length packet).
bool CheckTgaFile(const std::uint8_t* data, std::size_t size, std::string& problem);
// The header, the three section lengths, and the merged image's data
// (every row's run lengths).
bool CheckPsdFile(const std::uint8_t* data, std::size_t size, std::string& problem);

// The largest side the plug-in API can describe: rows and columns are signed
// 16-bit.
constexpr std::int64_t kMaxImageSide = 32767;
