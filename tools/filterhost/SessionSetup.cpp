#include "SessionSetup.h"

#include <windows.h>

#include <cstdio>

namespace {

// The mask's first channel as one byte per pixel.
bool ReadMask(const std::string& path, const Image& image, std::vector<uint8_t>& mask,
              std::string& error) {
  Image maskImage;
  if (!ReadPng(path, maskImage, error)) return false;
  if (maskImage.width != image.width || maskImage.height != image.height) {
    error = "the mask " + path + " is " + std::to_string(maskImage.width) + " x " +
            std::to_string(maskImage.height) + ", the image " + std::to_string(image.width) +
            " x " + std::to_string(image.height);
    return false;
  }
  mask.resize(size_t(image.width) * image.height);
  int bytes = maskImage.BytesPerSample();
  for (size_t i = 0; i < mask.size(); ++i) {
    const uint8_t* sample = maskImage.samples.data() + i * maskImage.Planes() * bytes;
    uint32_t v = bytes == 1 ? *sample : *reinterpret_cast<const uint16_t*>(sample);
    mask[i] = bytes == 1 ? uint8_t(v) : uint8_t((v * 255 + 16384) / 32768);
  }
  return true;
}

bool RectInside(const Rect& r, const Image& image) {
  return r.bottom <= image.height && r.right <= image.width;
}

}  // namespace

bool SetUpSession(const Options& options, FilterSession& session, std::string& error) {
  Image image;
  if (!ReadPng(options.input, image, error)) return false;
  HostSettings& settings = session.host.settings;
  if (!options.maskPath.empty() && !ReadMask(options.maskPath, image, settings.mask, error))
    return false;
  if (options.useRect && !RectInside(options.rect, image)) {
    error = "--rect reaches outside the " + std::to_string(image.width) + " x " +
            std::to_string(image.height) + " image";
    return false;
  }
  settings.useRect = options.useRect;
  settings.filterRect = options.rect;
  settings.handleSuite = options.handleSuite;
  settings.dialog = options.dialog;
  session.host.result = std::move(image);
  return true;
}

bool WriteResult(const std::string& path, const Image& image, std::string& error) {
  std::string temporary = path + ".filterhost-partial";
  if (!WritePng(temporary, image, error)) {
    std::remove(temporary.c_str());
    error = "cannot write " + path + ": " + error;
    return false;
  }
  if (!MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    std::remove(temporary.c_str());
    error = "cannot write " + path + " (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  return true;
}
