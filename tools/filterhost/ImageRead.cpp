// Reading images: PNG, JPEG, BMP and TGA through stb_image, PSD through
// PsdFile; 16-bit PNG and PSD samples kept at 16 bits. Each file is checked
// whole before it is decoded (FileChecks.h), so that a damaged or cut file
// is refused with its problem named instead of decoded with zeros.
#include <climits>
#include <cstring>
#include <memory>
#include <new>

#include "FileChecks.h"
#include "Image.h"
#include "ImageFormat.h"
#include "JpegOrientation.h"
#include "PsdFile.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_FAILURE_USERMSG
#define STBI_MAX_DIMENSIONS 32767
#include <stb_image.h>

namespace {

struct StbFree {
  void operator()(void* p) const { stbi_image_free(p); }
};

bool CheckWhole(ImageFormat format, const uint8_t* data, size_t size, std::string& problem) {
  switch (format) {
    case ImageFormat::Png: return CheckPngFile(data, size, problem);
    case ImageFormat::Jpeg: return CheckJpegFile(data, size, problem);
    case ImageFormat::Bmp: return CheckBmpFile(data, size, problem);
    case ImageFormat::Tga: return CheckTgaFile(data, size, problem);
    case ImageFormat::Psd: return CheckPsdFile(data, size, problem);
    default: return false;
  }
}

// stb's reason, which can be missing (it sets none on some paths) or left
// over from an earlier file: the caller clears it before each decode.
std::string StbReason() {
  const char* reason = stbi_failure_reason();
  if (reason == nullptr || *reason == '\0') return "the file is damaged";
  return reason;
}

bool TakePixels(void* pixels, int channels, Image& image, std::string& error, const std::string& name) {
  image.colourPlanes = channels >= 3 ? 3 : 1;
  image.hasAlpha = channels == 2 || channels == 4;
  size_t bytes = image.RowBytes() * size_t(image.height);
  try {
    image.samples.assign(static_cast<uint8_t*>(pixels), static_cast<uint8_t*>(pixels) + bytes);
  } catch (const std::bad_alloc&) {
    error = "out of memory reading " + name;
    return false;
  }
  return true;
}

// A file without a signature goes to stb's TGA reader alone: stb's own
// choice of reader would take a file that starts with fill bytes and then a
// JPEG marker for a JPEG, which the JPEG check never saw.
bool LooksLikeTga(const uint8_t* data, int size) {
  stbi__context context;
  stbi__start_mem(&context, data, size);
  return stbi__tga_info(&context, nullptr, nullptr, nullptr) != 0;
}

std::uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }

void PutLe32(uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

// stb_image reads the colour masks of a 52- or 56-byte BMP header (GIMP's
// 16- and 32-bit formats) from after the header, where they are not; in a
// V4 header of 108 bytes it reads the same fields where they are. The
// file is checked, so the header is whole and the pixels follow it.
bool WithV4Header(const uint8_t* data, size_t size, std::vector<uint8_t>& file) {
  std::uint32_t infoSize = Le32(data + 14);
  if (infoSize != 52 && infoSize != 56) return false;
  std::uint32_t grow = 108 - infoSize;
  if (size > size_t(INT_MAX) - grow) return false;
  file.assign(size + grow, 0);
  std::memcpy(file.data(), data, 14 + infoSize);
  std::memcpy(file.data() + 14 + 108, data + 14 + infoSize, size - 14 - infoSize);
  PutLe32(file.data() + 2, std::uint32_t(size + grow));
  PutLe32(file.data() + 10, Le32(data + 10) + grow);
  PutLe32(file.data() + 14, 108);
  return true;
}

void* Load(const uint8_t* data, int size, ImageFormat format, bool sixteen, int& width, int& height, int& channels) {
  if (format == ImageFormat::Tga) {
    stbi__context context;
    stbi__start_mem(&context, data, size);
    stbi__result_info info;
    return stbi__tga_load(&context, &width, &height, &channels, 0, &info);
  }
  if (sixteen) return stbi_load_16_from_memory(data, size, &width, &height, &channels, 0);
  return stbi_load_from_memory(data, size, &width, &height, &channels, 0);
}

bool Decode(const uint8_t* data, int size, ImageFormat format, const std::string& name, Image& image,
            std::string& error) {
  stbi__g_failure_reason = nullptr;
  int width = 0, height = 0, channels = 0;
  bool sixteen = format == ImageFormat::Png && stbi_is_16_bit_from_memory(data, size) != 0;
  std::unique_ptr<void, StbFree> pixels(Load(data, size, format, sixteen, width, height, channels));
  if (pixels == nullptr) {
    std::string reason = StbReason();
    error = reason == "Out of memory" ? "out of memory reading " + name
                                      : name + " cannot be read as a " + ImageFormatName(format) +
                                            " image: " + reason;
    return false;
  }
  image.width = width;
  image.height = height;
  image.bitDepth = sixteen ? 16 : 8;
  if (!TakePixels(pixels.get(), channels, image, error, name)) return false;
  pixels.reset();
  if (sixteen) {
    auto* samples = reinterpret_cast<uint16_t*>(image.samples.data());
    try {
      image.fileSamples = std::make_shared<const std::vector<uint16_t>>(samples, samples + image.samples.size() / 2);
    } catch (const std::bad_alloc&) {
      error = "out of memory reading " + name;
      return false;
    }
    for (size_t i = 0; i < image.samples.size() / 2; ++i) samples[i] = HostFromPng16(samples[i]);
  }
  return true;
}

}  // namespace

uint16_t HostFromPng16(uint16_t value) { return uint16_t((uint32_t(value) * 32768u + 32767u) / 65535u); }

uint16_t PngFromHost16(uint16_t value) {
  if (value >= 32768u) return 65535u;
  return uint16_t((uint32_t(value) * 65535u + 16384u) / 32768u);
}

namespace {

// The file's format, or false with the refusal: a format filterhost does
// not read, or no format at all.
bool IdentifyFormat(const uint8_t* data, size_t size, const std::string& name, ImageFormat& format,
                    std::string& error) {
  if (size == 0) {
    error = name + " is empty";
    return false;
  }
  format = SniffImageFormat(data, size);
  if (format != ImageFormat::Unknown && !ImageFormatIsRead(format)) {
    error = name + " is a " + ImageFormatName(format) + " image; filterhost reads PNG, JPEG, BMP, TGA and PSD";
    return false;
  }
  if (size > size_t(INT_MAX)) {
    error = name + " is too large to read (over 2 GB)";
    return false;
  }
  if (format != ImageFormat::Unknown) return true;
  // Only stb's TGA reader accepts a file without a signature.
  format = ImageFormat::Tga;
  if (LooksLikeTga(data, int(size))) return true;
  error = name + " is not a PNG, JPEG, BMP, TGA or PSD image";
  return false;
}

}  // namespace

bool DecodeImage(const uint8_t* data, size_t size, const std::string& name, Image& image, std::string& error) {
  ImageFormat format = ImageFormat::Unknown;
  if (!IdentifyFormat(data, size, name, format, error)) return false;
  std::string problem;
  bool psd = format == ImageFormat::Psd;
  if (!CheckWhole(format, data, size, problem) || (psd && !DecodePsd(data, size, image, problem))) {
    error = name + " cannot be read as a " + ImageFormatName(format) + " image: " + problem;
    return false;
  }
  if (format == ImageFormat::Jpeg) image.orientation = JpegExifOrientation(data, size);
  std::vector<uint8_t> v4;
  if (format == ImageFormat::Bmp && WithV4Header(data, size, v4))
    return Decode(v4.data(), int(v4.size()), format, name, image, error);
  return psd || Decode(data, int(size), format, name, image, error);
}

bool ReadImage(const std::string& path, Image& image, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!ReadFileBytes(path, bytes, error)) return false;
  return DecodeImage(bytes.data(), bytes.size(), path, image, error);
}
