// A whole file in memory: every reader check and stb's decoder work on the
// bytes, and the file is read once.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "Image.h"

namespace {

// unique_ptr skips its deleter for null, so a failed open never reaches fclose.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

// After a false return, bytes may still hold old content or part of the file.
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
  if (IsFolder(path)) {
    error = path + " is a folder, not an image";
    return false;
  }
  std::unique_ptr<std::FILE, FileCloser> file(OpenFile(path, "rb"));
  if (file == nullptr) {
    error = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  bytes.clear();
  try {
    // The size is only a hint for reserve: if seeking fails or ftell gives -1, the loop below
    // still reads to the end.
    if (std::fseek(file.get(), 0, SEEK_END) == 0) {
      long size = std::ftell(file.get());
      if (size > 0) bytes.reserve(size_t(size));
      std::rewind(file.get());
    }
    uint8_t chunk[1 << 16];
    // 150000 bytes arrive as 65536, 65536 and 18928; the next read gives 0.
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0;)
      bytes.insert(bytes.end(), chunk, chunk + got);
  } catch (const std::bad_alloc&) {
    error = "out of memory reading " + path;
    return false;
  }
  // fread gives 0 at the end and on an error alike; only ferror tells them apart. An empty file
  // succeeds with no bytes.
  if (std::ferror(file.get())) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}
