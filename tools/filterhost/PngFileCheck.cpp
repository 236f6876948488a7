/*
 * Walks a PNG from its first chunk to IEND and accepts it only when its image data inflates to at
 * least the size its header implies. CheckPngFile has CheckChunk verify a chunk's bounds and CRC
 * before the body is used, gives the first chunk to ReadHeader and feeds the IDAT bodies to
 * ImageData. After IEND the inflated count is compared with RawSize. The walk starts at offset 8
 * and takes the file signature before it as already checked.
 */
#include <zlib.h>

#include <cstring>

#include "FileChecks.h"

namespace {

std::uint32_t Be32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

struct Header {
  std::uint32_t width, height;
  int bitDepth, colourType, interlace;
};

bool Fail(std::string& problem, const std::string& what) {
  problem = what;
  return false;
}

// Type 3 stores one palette index per pixel. The default stands for type 6, since ReadHeader
// refuses the types that do not exist before this is called.
int SamplesPerPixel(int colourType) {
  switch (colourType) {
    case 0: case 3: return 1;
    case 2: return 3;
    case 4: return 2;
    default: return 4;
  }
}

bool DepthAllowed(int colourType, int depth) {
  switch (colourType) {
    case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2: case 4: case 6: return depth == 8 || depth == 16;
    default: return false;
  }
}

bool ReadHeader(const std::uint8_t* d, std::uint32_t length, Header& h, std::string& problem) {
  if (length != 13) return Fail(problem, "its IHDR chunk is " + std::to_string(length) + " bytes, not 13");
  // Bytes 10 and 11, the compression and filter methods, are not kept: the only value accepted
  // below is 0.
  h = {Be32(d), Be32(d + 4), d[8], d[9], d[12]};
  if (h.width == 0 || h.height == 0)
    return Fail(problem, "its header gives a size of " + std::to_string(h.width) + " x " + std::to_string(h.height));
  if (h.width > kMaxImageSide || h.height > kMaxImageSide)
    return Fail(problem, "it is " + std::to_string(h.width) + " x " + std::to_string(h.height) +
                             ", larger than a host can hand to a filter (at most 32767 x 32767)");
  // Comes before the depth test, which also rejects unknown types but would blame the bit depth.
  if (h.colourType > 6 || h.colourType == 1 || h.colourType == 5)
    return Fail(problem, "colour type " + std::to_string(h.colourType) + " does not exist");
  if (!DepthAllowed(h.colourType, h.bitDepth))
    return Fail(problem, "a bit depth of " + std::to_string(h.bitDepth) + " is not allowed with colour type " +
                             std::to_string(h.colourType));
  if (d[10] != 0 || d[11] != 0) return Fail(problem, "its header names an unknown compression or filter method");
  if (h.interlace > 1) return Fail(problem, "its header names an unknown interlace method");
  return true;
}

// Filter bytes and rows of every pass: what the image data must inflate to.
std::uint64_t RawSize(const Header& h) {
  // A row is one filter byte plus its pixels rounded up to whole bytes: 10 pixels of 1 bit take 1
  // + (10 + 7) / 8 = 3 bytes. A pass without columns has no rows either, so it must not count
  // filter bytes.
  auto bytes = [&](std::uint64_t w, std::uint64_t rows) {
    if (w == 0 || rows == 0) return std::uint64_t{0};
    return rows * (1 + (w * SamplesPerPixel(h.colourType) * h.bitDepth + 7) / 8);
  };
  if (h.interlace == 0) return bytes(h.width, h.height);
  // The seven Adam7 passes: the first column and row of each, then the steps between them.
  static const int x0[7] = {0, 4, 0, 2, 0, 1, 0}, y0[7] = {0, 0, 4, 0, 2, 0, 1};
  static const int dx[7] = {8, 8, 4, 4, 2, 2, 1}, dy[7] = {8, 8, 8, 4, 4, 2, 2};
  std::uint64_t total = 0;
  // Counts the columns x0, x0 + dx and so on that lie inside the image. For pass 2, a width of 5
  // gives (5 + 7 - 4) / 8 = 1 and a width of 3 gives 0. As x0 is below dx, the unsigned sum never
  // goes below zero.
  for (int p = 0; p < 7; ++p)
    total += bytes((h.width + dx[p] - 1 - x0[p]) / dx[p], (h.height + dy[p] - 1 - y0[p]) / dy[p]);
  return total;
}

// Inflates the IDAT chunks as they come, keeping only the count of bytes.
class ImageData {
 public:
  ImageData() { ready_ = inflateInit(&stream_) == Z_OK; }
  ~ImageData() { if (ready_) inflateEnd(&stream_); }
  // A copy would share zlib's internal state and end it twice.
  ImageData(const ImageData&) = delete;
  ImageData& operator=(const ImageData&) = delete;

  // Takes the IDAT bodies in file order. They form one zlib stream that may be split at any byte,
  // so the state carries over between calls.
  bool Add(const std::uint8_t* data, std::uint32_t size, std::string& problem) {
    if (!ready_) return Fail(problem, "there is not enough memory to check its image data");
    stream_.next_in = const_cast<Bytef*>(data);
    stream_.avail_in = size;
    // The same buffer is overwritten each round, so memory use stays fixed however far the data
    // expands. Input after the stream's end is ignored.
    while (!ended_ && stream_.avail_in > 0) {
      stream_.next_out = scratch_;
      stream_.avail_out = sizeof scratch_;
      int status = inflate(&stream_, Z_NO_FLUSH);
      // Counted before the status is examined, so the output of the final round is included.
      inflated_ += sizeof scratch_ - stream_.avail_out;
      if (status == Z_STREAM_END) ended_ = true;
      else if (status != Z_OK && status != Z_BUF_ERROR)
        return Fail(problem, std::string("its image data is not a valid zlib stream (") +
                                 (stream_.msg ? stream_.msg : "error " + std::to_string(status)) + ")");
    }
    return true;
  }

  // Only a shortage fails; a stream that inflates to more than expected passes.
  bool Finish(std::uint64_t expected, std::string& problem) const {
    if (!ended_) return Fail(problem, "its image data stops before the end of its zlib stream");
    if (inflated_ < expected) return Fail(problem, "its image data ends before the image does");
    return true;
  }

 private:
  // Zeroed because inflateInit reads the allocator fields, where null selects zlib's own.
  z_stream stream_{};
  bool ready_ = false;
  bool ended_ = false;
  std::uint64_t inflated_ = 0;
  Bytef scratch_[1 << 15];
};

bool TypeIsLetters(const std::uint8_t* t) {
  for (int i = 0; i < 4; ++i)
    if (!((t[i] >= 'A' && t[i] <= 'Z') || (t[i] >= 'a' && t[i] <= 'z'))) return false;
  return true;
}

// One chunk at data + at: its length, type and CRC; false with the problem.
bool CheckChunk(const std::uint8_t* data, std::size_t size, std::size_t at, std::string& type,
                std::uint32_t& length, std::string& problem) {
  // Needs at <= size, or the subtraction wraps. The caller advances only past chunks that were
  // found to fit.
  if (size - at < 8) return Fail(problem, at == size ? "it ends before its IEND chunk (the file is cut short)"
                                        : "it ends inside a chunk header (the file is cut short)");
  length = Be32(data + at);
  if (!TypeIsLetters(data + at + 4)) return Fail(problem, "a chunk's type is not four letters (the file is damaged)");
  type.assign(reinterpret_cast<const char*>(data + at + 4), 4);
  if (length > 0x7FFFFFFFu) return Fail(problem, "its " + type + " chunk gives a length larger than PNG allows");
  // Length and CRC are tested against what is left, one after the other, so that a huge length
  // cannot wrap a sum.
  std::size_t left = size - at - 8;
  if (left < length) return Fail(problem, "it ends inside its " + type + " chunk (the file is cut short)");
  if (left - length < 4) return Fail(problem, "it ends inside its " + type + " chunk's CRC (the file is cut short)");
  // The CRC covers type and body but not the length word, hence length + 4 bytes. The limit on
  // length above keeps that sum within 32 bits.
  uLong crc = crc32(crc32(0L, Z_NULL, 0), data + at + 4, uInt(length + 4));
  if (crc != Be32(data + at + 8 + length))
    return Fail(problem, "its " + type + " chunk fails its CRC check (the file is damaged)");
  return true;
}

}  // namespace

bool CheckPngFile(const std::uint8_t* data, std::size_t size, std::string& problem) {
  Header header{};
  ImageData image;
  bool sawData = false;
  std::string type;
  for (std::size_t at = 8;;) {
    std::uint32_t length = 0;
    if (!CheckChunk(data, size, at, type, length, problem)) return false;
    const std::uint8_t* body = data + at + 8;
    if (at == 8 && type != "IHDR") return Fail(problem, "it does not start with an IHDR chunk");
    if (at == 8 && !ReadHeader(body, length, header, problem)) return false;
    if (at != 8 && type == "IHDR") return Fail(problem, "it has a second IHDR chunk");
    if (type == "IDAT") {
      sawData = true;
      if (!image.Add(body, length, problem)) return false;
    }
    // Length word, type and CRC add 12 bytes to the body: a 13-byte IHDR puts the second chunk at
    // 8 + 25 = 33.
    at += 12 + std::size_t(length);
    // Bytes after IEND are not looked at.
    if (type == "IEND") break;
  }
  if (!sawData) return Fail(problem, "it has no image data (no IDAT chunk)");
  // The header is filled by now, since the first chunk had to be a valid IHDR.
  return image.Finish(RawSize(header), problem);
}
