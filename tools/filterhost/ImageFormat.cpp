/*
 * Tells image formats apart by comparing a file's first bytes with a table of signatures, tried in
 * order, and then with the looser PNM pattern. The first match wins, so the longer PSB entry has
 * to stand before PSD, whose four bytes it shares. The format found then gives the name used in
 * messages and decides whether the host decodes the file.
 */
#include "ImageFormat.h"

#include <cstring>

namespace {

struct Signature {
  ImageFormat format;
  std::size_t offset;
  const char* bytes;
  // Stored because some signatures, PSB's and TIFF's among them, contain zero bytes, at which
  // strlen would stop.
  std::size_t length;
};

// PSD's version word follows its signature: 2 is the large-document format.
const Signature kSignatures[] = {
    {ImageFormat::Png, 0, "\x89PNG\r\n\x1a\n", 8}, {ImageFormat::Jpeg, 0, "\xFF\xD8", 2},
    {ImageFormat::Psb, 0, "8BPS\0\2", 6},          {ImageFormat::Psd, 0, "8BPS", 4},
    {ImageFormat::Bmp, 0, "BM", 2},                {ImageFormat::Gif, 0, "GIF8", 4},
    {ImageFormat::Tiff, 0, "II*\0", 4},            {ImageFormat::Tiff, 0, "MM\0*", 4},
    {ImageFormat::WebP, 8, "WEBP", 4},             {ImageFormat::Hdr, 0, "#?RADIANCE", 10},
    {ImageFormat::Hdr, 0, "#?RGBE", 6},
};

// The white space after P1 ... P7 is required, so that text such as "P10" is not taken for a PNM.
bool IsPnm(const std::uint8_t* data, std::size_t size) {
  return size >= 3 && data[0] == 'P' && data[1] >= '1' && data[1] <= '7' &&
         (data[2] == '\n' || data[2] == ' ' || data[2] == '\r' || data[2] == '\t');
}

}  // namespace

ImageFormat SniffImageFormat(const std::uint8_t* data, std::size_t size) {
  for (const Signature& s : kSignatures) {
    // The size test comes first so that memcmp stays inside a short file: WEBP at offset 8 needs
    // 12 bytes.
    if (size >= s.offset + s.length && std::memcmp(data + s.offset, s.bytes, s.length) == 0) return s.format;
  }
  return IsPnm(data, size) ? ImageFormat::Pnm : ImageFormat::Unknown;
}

const char* ImageFormatName(ImageFormat format) {
  switch (format) {
    case ImageFormat::Png: return "PNG";
    case ImageFormat::Jpeg: return "JPEG";
    case ImageFormat::Bmp: return "BMP";
    case ImageFormat::Tga: return "TGA";
    case ImageFormat::Psd: return "PSD";
    case ImageFormat::Gif: return "GIF";
    case ImageFormat::Tiff: return "TIFF";
    case ImageFormat::WebP: return "WebP";
    case ImageFormat::Pnm: return "PNM";
    case ImageFormat::Hdr: return "Radiance HDR";
    case ImageFormat::Psb: return "PSB (large document)";
    case ImageFormat::Unknown: break;
  }
  return "unknown";
}

bool ImageFormatIsRead(ImageFormat format) {
  return format == ImageFormat::Png || format == ImageFormat::Jpeg || format == ImageFormat::Bmp ||
         format == ImageFormat::Tga || format == ImageFormat::Psd;
}
