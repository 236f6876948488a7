/*
 * Loads the image and optional mask into the host's settings and result before a run, and puts the
 * finished image on disk after it. Setup, path check and writing each return false and explain
 * themselves through error. The path check compares the files behind the names rather than their
 * spelling, so it has to come before the write, which replaces whatever the output path holds.
 */
#include "SessionSetup.h"

#include <windows.h>

#include <cstdio>

#include "JpegOrientation.h"
#include "WideNames.h"

namespace {

// The mask's first channel as one byte per pixel.
bool ReadMask(const std::string& path, const std::string& input, const Image& image, std::vector<uint8_t>& mask,
              std::string& error) {
  Image maskImage;
  if (!ReadImage(path, maskImage, error)) return false;
  if (maskImage.width != image.width || maskImage.height != image.height) {
    error = "the mask " + path + " is " + std::to_string(maskImage.width) + " x " +
            std::to_string(maskImage.height) + ", the image " + input + " " + std::to_string(image.width) +
            " x " + std::to_string(image.height) + ": a mask must be the size of the image";
    return false;
  }
  mask.resize(size_t(image.width) * image.height);
  int bytes = maskImage.BytesPerSample();
  for (size_t i = 0; i < mask.size(); ++i) {
    // Samples are interleaved, so stepping by a whole pixel lands on the first channel each time.
    const uint8_t* sample = maskImage.samples.data() + i * maskImage.Planes() * bytes;
    uint32_t v = bytes == 1 ? *sample : *reinterpret_cast<const uint16_t*>(sample);
    // 16-bit samples run from 0 to 32768, not 65535; adding half the divisor rounds to nearest, so
    // 16384 becomes 128 and 32768 becomes 255.
    mask[i] = bytes == 1 ? uint8_t(v) : uint8_t((v * 255 + 16384) / 32768);
  }
  return true;
}

// Right and bottom are exclusive edges: in an image 100 wide, a right of 100 passes and 101 does
// not.
bool RectInside(const Rect& r, const Image& image) {
  return r.bottom <= image.height && r.right <= image.width;
}

// Asks for no read or write access and shares everything, since only metadata is needed. Backup
// semantics let a folder be opened too.
bool FileIdentity(const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
  HANDLE file = CreateFileW(SystemPath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool known = GetFileInformationByHandle(file, &info) != 0;
  CloseHandle(file);
  return known;
}

}  // namespace

bool SetUpImage(const std::string& input, const Options& options, FilterHost& host, std::string& error) {
  Image image;
  if (!ReadImage(input, image, error)) return false;
  HostSettings& settings = host.settings;
  // Drops a mask left in the settings, so a run without one does not inherit it.
  settings.mask.clear();
  if (!options.maskPath.empty() && !ReadMask(options.maskPath, input, image, settings.mask, error))
    return false;
  if (options.useRect && !RectInside(options.rect, image)) {
    error = "--rect reaches outside the " + std::to_string(image.width) + " x " +
            std::to_string(image.height) + " image " + input;
    return false;
  }
  if (image.orientation != 1)
    std::fprintf(stderr, "filterhost: note: %s asks to be %s when shown (its Exif orientation is %d); "
                "filterhost filters its pixels as they are stored\n",
                input.c_str(), OrientationWords(image.orientation), image.orientation);
  settings.useRect = options.useRect;
  settings.filterRect = options.rect;
  settings.handleSuite = options.handleSuite;
  // Moved last: a failure above leaves host.result as it was, though the mask may already have
  // changed.
  host.result = std::move(image);
  return true;
}

bool SameFile(const std::string& a, const std::string& b) {
  BY_HANDLE_FILE_INFORMATION first, second;
  // A path that cannot be opened matches nothing, so an output that does not exist yet passes
  // CheckOutputPath.
  if (!FileIdentity(a, first) || !FileIdentity(b, second)) return false;
  return first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
         first.nFileIndexHigh == second.nFileIndexHigh && first.nFileIndexLow == second.nFileIndexLow;
}

bool CheckOutputPath(const std::string& output, const std::string& input, const Options& options,
                     std::string& error) {
  if (SameFile(output, input) && !options.overwriteInput) {
    error = "the output " + output + " is the input image itself; give --overwrite-input to replace it";
    return false;
  }
  if (!options.maskPath.empty() && SameFile(output, options.maskPath)) {
    error = "the output " + output + " is the mask " + options.maskPath + "; filterhost does not replace it";
    return false;
  }
  return true;
}

bool WriteResult(const std::string& path, const Image& image, bool (*stop)(), std::string& error) {
  if (IsFolder(path)) {
    error = "cannot write " + path + ": it is a folder (give a file name ending in .png)";
    return false;
  }
  std::string temporary = path + ".filterhost-partial";
  if (!WritePng(temporary, image, error, PngWriting{0, stop})) {
    RemoveFile(temporary);
    error = "cannot write " + path + ": " + error;
    return false;
  }
  // Catches a stop that arrives after the writer's last poll, while the old output is still
  // untouched.
  if (stop != nullptr && stop()) {
    RemoveFile(temporary);
    error = path + " was not written: stopped";
    return false;
  }
  if (!MoveFileExW(SystemPath(temporary).c_str(), SystemPath(path).c_str(), MOVEFILE_REPLACE_EXISTING)) {
    // Saved first, because RemoveFile may overwrite the thread's last error.
    DWORD code = GetLastError();
    RemoveFile(temporary);
    error = "cannot write " + path + ": " + ErrorWords(code);
    return false;
  }
  return true;
}
