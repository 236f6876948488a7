// Writing PNG files of 8 or 16 bits per sample over zlib: stb_image_write
// writes only 8 bits, and its own compressor makes files 1.3 to 1.6 times
// larger than common writers do. The rows are compressed in bands on every
// processor, as one stream: each band's deflate takes the 32 KB before it
// as its dictionary, so the file is hardly larger than one compressed on
// one thread.
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <functional>
#include <new>
#include <system_error>
#include <thread>

#include "Image.h"
#include "PngFilters.h"

namespace {

void PutBigEndian32(uint8_t* out, uint32_t value) {
  out[0] = uint8_t(value >> 24);
  out[1] = uint8_t(value >> 16);
  out[2] = uint8_t(value >> 8);
  out[3] = uint8_t(value);
}

void PutChunk(std::vector<uint8_t>& out, const char type[5], const uint8_t* data, uint32_t size) {
  size_t at = out.size();
  out.resize(at + 12 + size);
  PutBigEndian32(&out[at], size);
  std::memcpy(&out[at + 4], type, 4);
  if (size > 0) std::memcpy(&out[at + 8], data, size);
  uLong crc = crc32(crc32(0L, Z_NULL, 0), &out[at + 4], uInt(size + 4));
  PutBigEndian32(&out[at + 8 + size], uint32_t(crc));
}

// Samples big-endian as PNG stores them, in the PNG range: the file's own
// sample wherever the host's value is still the one it was delivered as.
void StoreRow(const Image& image, int y, uint8_t* out) {
  size_t rowBytes = image.RowBytes();
  const uint8_t* in = image.Row(y);
  if (image.bitDepth == 8) {
    std::memcpy(out, in, rowBytes);
    return;
  }
  const auto* samples = reinterpret_cast<const uint16_t*>(in);
  const uint16_t* file = image.fileSamples ? image.fileSamples->data() + size_t(y) * (rowBytes / 2) : nullptr;
  for (size_t i = 0; i < rowBytes / 2; ++i) {
    uint16_t v = file != nullptr && HostFromPng16(file[i]) == samples[i] ? file[i] : PngFromHost16(samples[i]);
    out[2 * i] = uint8_t(v >> 8);
    out[2 * i + 1] = uint8_t(v);
  }
}

// Rows first to end - 1 behind their filter bytes, into out: unfiltered,
// or each with the filter that PngFilters chooses for it.
void FilterRows(const Image& image, bool adaptive, int first, int end, uint8_t* out) {
  size_t rowBytes = image.RowBytes();
  std::vector<uint8_t> previous(rowBytes, 0), current(rowBytes);
  if (first > 0 && adaptive) StoreRow(image, first - 1, previous.data());
  int pixelBytes = image.Planes() * image.BytesPerSample();
  for (int y = first; y < end; ++y, out += rowBytes + 1) {
    StoreRow(image, y, current.data());
    if (adaptive) {
      FilterRow(current.data(), previous.data(), rowBytes, pixelBytes, out);
    } else {
      out[0] = 0;
      std::memcpy(out + 1, current.data(), rowBytes);
    }
    previous.swap(current);
  }
}

std::vector<uint8_t> FilteredRows(const Image& image, bool adaptive) {
  std::vector<uint8_t> raw((image.RowBytes() + 1) * size_t(image.height));
  FilterRows(image, adaptive, 0, image.height, raw.data());
  return raw;
}

// The deflate stream of the rows; empty when memory runs out.
std::vector<uint8_t> Compress(const std::vector<uint8_t>& raw, int level, int strategy) {
  z_stream stream{};
  if (deflateInit2(&stream, level, Z_DEFLATED, 15, 9, strategy) != Z_OK) return {};
  std::vector<uint8_t> out(deflateBound(&stream, uLong(raw.size())));
  stream.next_in = const_cast<Bytef*>(raw.data());
  stream.avail_in = uInt(raw.size());
  stream.next_out = out.data();
  stream.avail_out = uInt(out.size());
  bool done = deflate(&stream, Z_FINISH) == Z_STREAM_END;
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (!done) return {};
  out.shrink_to_fit();
  return out;
}

// Every eighth band of eight rows: enough of the image to tell which way
// it compresses better, at an eighth of the cost.
std::vector<uint8_t> Sample(const std::vector<uint8_t>& rows, size_t rowBytes) {
  size_t count = rows.size() / rowBytes;
  if (count < 64) return rows;
  std::vector<uint8_t> sample;
  for (size_t y = 0; y < count; y += 64) {
    size_t band = std::min<size_t>(8, count - y) * rowBytes;
    sample.insert(sample.end(), rows.begin() + long(y * rowBytes), rows.begin() + long(y * rowBytes + band));
  }
  return sample;
}

// The same sample's rows made directly from the image, without the rest.
std::vector<uint8_t> SampleRows(const Image& image, bool adaptive) {
  size_t rowBytes = image.RowBytes() + 1;
  if (image.height < 64) return FilteredRows(image, adaptive);
  std::vector<uint8_t> sample;
  for (int y = 0; y < image.height; y += 64) {
    int end = std::min(y + 8, image.height);
    size_t at = sample.size();
    sample.resize(at + size_t(end - y) * rowBytes);
    FilterRows(image, adaptive, y, end, sample.data() + at);
  }
  return sample;
}

// Ways to compress, measured on photographs, spectra and the sample image:
// photographs and spectra come out smallest at level 4 with the filtered
// strategy, with or without row filters (and five to twenty times faster
// than level 9, which is often larger there); flat shapes with sharp edges
// want no filters and a longer search.
struct Method {
  bool rowFilters;
  int level;
  int strategy;
};
const Method kMethods[] = {{true, 4, Z_FILTERED}, {false, 4, Z_FILTERED}, {false, 6, Z_DEFAULT_STRATEGY}};
constexpr int kMethodCount = int(sizeof kMethods / sizeof kMethods[0]);

// The image data by whichever method compresses a sample of the rows best,
// in one stream on the calling thread.
std::vector<uint8_t> ImageDataOnOneThread(const Image& image) {
  size_t rowBytes = image.RowBytes() + 1;
  std::vector<uint8_t> filtered = FilteredRows(image, true), plain = FilteredRows(image, false);
  const Method* best = nullptr;
  size_t bestSize = 0;
  for (const Method& method : kMethods) {
    const std::vector<uint8_t>& rows = method.rowFilters ? filtered : plain;
    size_t size = Compress(Sample(rows, rowBytes), method.level, method.strategy).size();
    if (size == 0) return {};
    if (best == nullptr || size < bestSize) {
      best = &method;
      bestSize = size;
    }
  }
  return Compress(best->rowFilters ? filtered : plain, best->level, best->strategy);
}

// Runs task(0) ... task(count - 1) on up to threads threads; false when
// a task failed or the poll asked to stop (the tasks not begun are not run).
bool RunTasks(int count, int threads, bool (*stop)(), const std::function<bool(int)>& task) {
  std::atomic<int> next{0};
  std::atomic<bool> failed{false};
  auto work = [&] {
    for (int i; !failed.load() && (i = next.fetch_add(1)) < count;) {
      if ((stop != nullptr && stop()) || !task(i)) failed.store(true);
    }
  };
  std::vector<std::thread> workers;
  try {
    for (int t = 1; t < std::min(threads, count); ++t) workers.emplace_back(work);
  } catch (const std::system_error&) {
    // Fewer threads than asked for: the others do the work.
  }
  work();
  for (std::thread& worker : workers) worker.join();
  return !failed.load();
}

// One band of a stream cut into bands: raw deflate that starts where the
// band before it left off (its last 32 KB as the dictionary) and ends on a
// byte boundary (a sync flush), or with the stream's last block.
struct Band {
  std::vector<uint8_t> compressed;
  uLong adler = 1;
  size_t length = 0;
};

constexpr size_t kWindow = 32768;

bool CompressBand(const uint8_t* dictionary, size_t dictionaryLength, const uint8_t* data, size_t length,
                  bool last, const Method& method, Band& band) {
  z_stream stream{};
  if (deflateInit2(&stream, method.level, Z_DEFLATED, -15, 9, method.strategy) != Z_OK) return false;
  bool ok = dictionaryLength == 0 || deflateSetDictionary(&stream, dictionary, uInt(dictionaryLength)) == Z_OK;
  try {
    band.compressed.resize(deflateBound(&stream, uLong(length)) + 64);
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  stream.next_in = const_cast<Bytef*>(data);
  stream.avail_in = uInt(length);
  int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
  while (ok) {
    stream.next_out = band.compressed.data() + stream.total_out;
    stream.avail_out = uInt(band.compressed.size() - stream.total_out);
    int status = deflate(&stream, flush);
    if (last ? status == Z_STREAM_END : (status == Z_OK && stream.avail_in == 0 && stream.avail_out > 0)) break;
    if (status != Z_OK && status != Z_BUF_ERROR) ok = false;
    else band.compressed.resize(band.compressed.size() * 2);
  }
  band.compressed.resize(stream.total_out);
  deflateEnd(&stream);
  band.adler = adler32(adler32(0L, Z_NULL, 0), data, uInt(length));
  band.length = length;
  return ok;
}

// The bands joined into one zlib stream: header, the deflate data, and the
// Adler-32 of all the rows, combined from the bands' own.
std::vector<uint8_t> JoinBands(const std::vector<Band>& bands, const Method& method) {
  size_t size = 6;
  for (const Band& band : bands) size += band.compressed.size();
  std::vector<uint8_t> out;
  out.reserve(size);
  // The header zlib writes: deflate with a 32 KB window, and the level.
  int levelFlags = method.strategy >= Z_HUFFMAN_ONLY || method.level < 2 ? 0
                   : method.level < 6                                    ? 1
                   : method.level == 6                                   ? 2
                                                                         : 3;
  unsigned header = (0x78u << 8) | unsigned(levelFlags << 6);
  header += 31 - header % 31;
  out.push_back(uint8_t(header >> 8));
  out.push_back(uint8_t(header));
  uLong adler = adler32(0L, Z_NULL, 0);
  for (const Band& band : bands) {
    out.insert(out.end(), band.compressed.begin(), band.compressed.end());
    adler = adler32_combine(adler, band.adler, z_off_t(band.length));
  }
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(adler >> shift));
  return out;
}

// At most a megabyte of rows per band, at least two bands per thread when
// the image has the rows for them, and no band under 64 KB.
int RowsPerBand(const Image& image, int threads) {
  size_t rowBytes = image.RowBytes() + 1;
  int rows = int(std::max<size_t>(1, (size_t(1) << 20) / rowBytes));
  int forThreads = std::max(1, image.height / (2 * threads));
  return std::max({1, std::min(rows, forThreads), int((size_t(1) << 16) / rowBytes)});
}

// The rows made and compressed band by band on every thread, each band
// with the rows before it that it needs as its dictionary.
bool CompressInBands(const Image& image, const Method& method, int threads, bool (*stop)(),
                     std::vector<Band>& bands) {
  size_t rowBytes = image.RowBytes() + 1;
  int rowsPerBand = RowsPerBand(image, threads);
  int count = (image.height + rowsPerBand - 1) / rowsPerBand;
  int dictionaryRows = int((kWindow + rowBytes - 1) / rowBytes);
  bands.assign(size_t(count), Band{});
  return RunTasks(count, threads, stop, [&](int i) {
    int first = i * rowsPerBand, end = std::min(image.height, first + rowsPerBand);
    int from = std::max(0, first - dictionaryRows);
    std::vector<uint8_t> rows;
    try {
      rows.resize(size_t(end - from) * rowBytes);
    } catch (const std::bad_alloc&) {
      return false;
    }
    FilterRows(image, method.rowFilters, from, end, rows.data());
    size_t before = size_t(first - from) * rowBytes, dictionary = std::min(before, kWindow);
    return CompressBand(rows.data() + before - dictionary, dictionary, rows.data() + before,
                        rows.size() - before, i == count - 1, method, bands[size_t(i)]);
  });
}

// The same choice of method as on one thread, each trial on a thread of its
// own; then the bands on every thread.
std::vector<uint8_t> ImageDataOnThreads(const Image& image, int threads, bool (*stop)()) {
  std::vector<uint8_t> samples[2];
  size_t sizes[kMethodCount] = {};
  bool sampled = RunTasks(2, threads, stop, [&](int i) {
    samples[i] = SampleRows(image, i == 0);
    return true;
  }) && RunTasks(kMethodCount, threads, stop, [&](int i) {
    const Method& method = kMethods[i];
    sizes[i] = Compress(samples[method.rowFilters ? 0 : 1], method.level, method.strategy).size();
    return sizes[i] > 0;
  });
  if (!sampled) return {};
  int best = 0;
  for (int i = 1; i < kMethodCount; ++i)
    if (sizes[i] < sizes[best]) best = i;
  std::vector<Band> bands;
  if (!CompressInBands(image, kMethods[best], threads, stop, bands)) return {};
  return JoinBands(bands, kMethods[best]);
}

int ThreadsFor(const PngWriting& how) {
  if (how.threads > 0) return how.threads;
  return std::max(1, std::min(64, int(std::thread::hardware_concurrency())));
}

uint8_t ColourType(const Image& image) {
  if (image.colourPlanes == 3) return image.hasAlpha ? 6 : 2;
  return image.hasAlpha ? 4 : 0;
}

}  // namespace

bool EncodePng(const Image& image, std::vector<uint8_t>& file, std::string& error, const PngWriting& how) {
  if ((image.RowBytes() + 1) * size_t(image.height) > size_t(INT32_MAX)) {
    error = "the image is too large for one PNG stream";
    return false;
  }
  uint8_t header[13];
  PutBigEndian32(header, uint32_t(image.width));
  PutBigEndian32(header + 4, uint32_t(image.height));
  header[8] = uint8_t(image.bitDepth);
  header[9] = ColourType(image);
  header[10] = header[11] = header[12] = 0;
  static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  try {
    int threads = ThreadsFor(how);
    std::vector<uint8_t> data = threads == 1 ? ImageDataOnOneThread(image) : ImageDataOnThreads(image, threads, how.stop);
    if (how.stop != nullptr && how.stop()) {
      error = "stopped";
      return false;
    }
    if (data.empty()) throw std::bad_alloc();
    file.assign(signature, signature + 8);
    PutChunk(file, "IHDR", header, 13);
    PutChunk(file, "IDAT", data.data(), uint32_t(data.size()));
    PutChunk(file, "IEND", nullptr, 0);
  } catch (const std::bad_alloc&) {
    error = "out of memory compressing the image";
    return false;
  }
  return true;
}

bool WritePng(const std::string& path, const Image& image, std::string& error, const PngWriting& how) {
  std::vector<uint8_t> bytes;
  if (!EncodePng(image, bytes, error, how)) {
    error = path + ": " + error;
    return false;
  }
  std::FILE* file = OpenFile(path, "wb");
  if (file == nullptr) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  written = (std::fclose(file) == 0) && written;
  if (!written) error = "cannot write " + path + ": the disk refused the data";
  if (written && how.stop != nullptr && how.stop()) {
    written = false;
    error = path + ": stopped";
  }
  if (!written) RemoveFile(path);
  return written;
}
