/*
 * Builds image files that a reader has to refuse, each with a name and a phrase that says what is
 * wrong with it. Small good images are encoded in memory, then cut short, patched at fixed offsets
 * or, for PNG, rebuilt from altered chunks with fresh CRCs. The helpers append to one vector,
 * which BadFileCorpus returns. The offsets rely on the exact layout the encoders write, so a
 * change there moves what a patch hits.
 */
#include "FilterHostBadFiles.h"

#include <cstring>

namespace {

const Bytes kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t Be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

void PutBe32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (24 - 8 * i));
}

void PutLe(uint8_t* p, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) p[i] = uint8_t(v >> (8 * i));
}

// The CRC-32 of PNG, worked out bit by bit without a table: the value shifts right, and the
// reversed polynomial is folded in whenever a 1 falls out.
uint32_t Crc(const uint8_t* data, size_t size) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
  }
  return crc ^ 0xFFFFFFFFu;
}

Bytes Cut(const Bytes& bytes, size_t size) { return Bytes(bytes.begin(), bytes.begin() + long(size)); }

// Works on a copy and keeps its length, so at plus the number of values must stay within the
// bytes. Checksums in the file are left as they were.
Bytes Patched(Bytes bytes, size_t at, std::initializer_list<uint8_t> values) {
  for (uint8_t v : values) bytes[at++] = v;
  return bytes;
}

// The good PNG: IHDR, a text chunk, the image data in two IDAT chunks, IEND.
std::vector<PngChunk> GoodPngChunks() {
  // The encoder's output is taken to be IHDR, one IDAT and IEND. The other helpers rely on the
  // positions in the result: 0 header, 1 text, 2 and 3 image data, 4 end. The two data chunks are
  // halves of one zlib stream.
  std::vector<PngChunk> chunks = PngChunks(EncodePng(NoiseImage(6, 4, 3, false, 8, 9)));
  Bytes data = chunks[1].data;
  auto half = data.begin() + long(data.size() / 2);
  return {chunks[0], {"tEXt", {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 'x'}}, {"IDAT", Bytes(data.begin(), half)},
          {"IDAT", Bytes(half, data.end())}, chunks[2]};
}

// The good PNG's rows, unfiltered: 4 rows of 18 bytes behind filter bytes.
Bytes GoodRows() {
  // The image arguments must match those in GoodPngChunks, so that the rows fit its header. Filter
  // byte 0 means unfiltered, and the result is 4 * 19 = 76 bytes.
  Bytes rows;
  Image image = NoiseImage(6, 4, 3, false, 8, 9);
  for (int y = 0; y < 4; ++y) {
    rows.push_back(0);
    rows.insert(rows.end(), image.Row(y), image.Row(y) + 18);
  }
  return rows;
}

// Changes the IHDR data before PngFromChunks computes the CRC, so the checksum is right and the
// header value alone is at fault.
std::vector<PngChunk> WithHeader(std::vector<PngChunk> chunks, size_t at, std::initializer_list<uint8_t> values) {
  for (uint8_t v : values) chunks[0].data[at++] = v;
  return chunks;
}

// Expects the layout of GoodPngChunks: the second IDAT goes, and data stands for the whole zlib
// stream in the first.
std::vector<PngChunk> WithData(std::vector<PngChunk> chunks, const Bytes& data) {
  chunks.erase(chunks.begin() + 3);
  chunks[2].data = data;
  return chunks;
}

void AddPngCuts(std::vector<BadFile>& corpus) {
  Bytes png = PngFromChunks(GoodPngChunks());
  std::vector<PngChunk> chunks = GoodPngChunks();
  // The start of the current chunk, which is 4 bytes of length, 4 of type, the data and 4 of CRC.
  // After the signature comes the IHDR with 13 data bytes, so its CRC is at 8 + 8 + 13 = 29 and
  // the next chunk at 33.
  size_t at = 8;
  for (size_t i = 0; i < chunks.size(); ++i) {
    const std::string& type = chunks[i].type;
    std::string n = std::to_string(i) + "-" + type;
    corpus.push_back({"png-cut-before-chunk-" + n + ".png", Cut(png, at), "cut short"});
    corpus.push_back({"png-cut-in-header-of-" + n + ".png", Cut(png, at + 6), "cut short"});
    if (!chunks[i].data.empty())
      corpus.push_back({"png-cut-in-data-of-" + n + ".png", Cut(png, at + 8 + chunks[i].data.size() / 2), "cut short"});
    size_t crcAt = at + 8 + chunks[i].data.size();
    corpus.push_back({"png-cut-in-crc-of-" + n + ".png", Cut(png, crcAt + 2), "cut short"});
    // Exclusive or with a nonzero value changes the byte whatever it was.
    corpus.push_back({"png-bad-crc-of-" + n + ".png", Patched(png, crcAt, {uint8_t(png[crcAt] ^ 0x55)}),
                      "fails its CRC check"});
    at = crcAt + 4;
  }
  corpus.push_back({"png-cut-in-signature.png", Cut(png, 5), "is not a PNG"});
}

void AddPngHeaders(std::vector<BadFile>& corpus) {
  std::vector<PngChunk> good = GoodPngChunks();
  // Offsets count from the start of the IHDR data: width at 0, height at 4, then single bytes from
  // 8 for depth, colour type, compression, filter and interlace. The palette case sets two of them
  // at once, since 16 bits are allowed for RGB.
  struct { const char* name; size_t at; std::initializer_list<uint8_t> values; const char* phrase; } cases[] = {
      {"zero-width", 0, {0, 0, 0, 0}, "gives a size of 0 x 4"},
      {"zero-height", 4, {0, 0, 0, 0}, "gives a size of 6 x 0"},
      {"huge-width", 0, {0x7F, 0xFF, 0xFF, 0xFF}, "larger than a host"},
      {"width-past-31-bits", 0, {0x80, 0, 0, 0}, "larger than a host"},
      {"width-40000", 0, {0, 0, 0x9C, 0x40}, "larger than a host"},
      {"huge-height", 4, {0x7F, 0xFF, 0xFF, 0xFF}, "larger than a host"},
      {"colour-type-1", 9, {1}, "colour type 1 does not exist"},
      {"colour-type-5", 9, {5}, "colour type 5 does not exist"},
      {"colour-type-7", 9, {7}, "colour type 7 does not exist"},
      {"depth-3-gray", 8, {3}, "bit depth of 3 is not allowed"},
      {"depth-4-rgb", 8, {4}, "bit depth of 4 is not allowed"},
      {"depth-16-palette", 8, {16, 3}, "bit depth of 16 is not allowed"},
      {"depth-0", 8, {0}, "bit depth of 0 is not allowed"},
      {"compression-1", 10, {1}, "unknown compression"},
      {"filter-method-1", 11, {1}, "unknown compression or filter"},
      {"interlace-2", 12, {2}, "unknown interlace"},
  };
  for (const auto& c : cases)
    corpus.push_back({std::string("png-header-") + c.name + ".png", PngFromChunks(WithHeader(good, c.at, c.values)), c.phrase});
  std::vector<PngChunk> shortHeader = good;
  shortHeader[0].data.pop_back();
  corpus.push_back({"png-header-12-bytes.png", PngFromChunks(shortHeader), "IHDR chunk is 12 bytes"});
  std::vector<PngChunk> textFirst = good;
  std::swap(textFirst[0], textFirst[1]);
  corpus.push_back({"png-text-before-header.png", PngFromChunks(textFirst), "does not start with an IHDR"});
  std::vector<PngChunk> twoHeaders = good;
  twoHeaders.insert(twoHeaders.begin() + 1, good[0]);
  corpus.push_back({"png-two-headers.png", PngFromChunks(twoHeaders), "second IHDR"});
  std::vector<PngChunk> noData = {good[0], good[1], good[4]};
  corpus.push_back({"png-no-image-data.png", PngFromChunks(noData), "no image data"});
  // The depth stays 8, which a palette image may have, so the header passes and the lack of a PLTE
  // chunk is what remains.
  std::vector<PngChunk> palette = WithHeader(good, 9, {3});
  corpus.push_back({"png-palette-without-plte.png", PngFromChunks(palette), "cannot be read as a PNG image"});
  std::vector<PngChunk> critical = good;
  // A capital first letter marks a PNG chunk as critical: a reader that does not know it must
  // refuse the image, not skip the chunk.
  critical.insert(critical.begin() + 2, PngChunk{"ABCD", {1, 2, 3}});
  corpus.push_back({"png-unknown-critical-chunk.png", PngFromChunks(critical), "cannot be read as a PNG image"});
}

void AddPngChunkLayout(std::vector<BadFile>& corpus) {
  Bytes png = PngFromChunks(GoodPngChunks());
  // The text chunk's length field, at 33: the signature, then 12 bytes of framing and 13 of data
  // for the IHDR. Its type follows at 37.
  size_t textAt = 8 + 12 + 13;
  corpus.push_back({"png-chunk-length-past-31-bits.png", Patched(png, textAt, {0x80, 0, 0, 9}), "larger than PNG allows"});
  corpus.push_back({"png-chunk-length-past-end.png", Patched(png, textAt, {0x10, 0, 0, 0}), "cut short"});
  // The patch spoils the CRC as well, so the type has to be judged before the checksum for this
  // phrase to fit.
  corpus.push_back({"png-chunk-type-not-letters.png", Patched(png, textAt + 4, {'t', '3', 'X', 't'}), "four letters"});
}

void AddPngImageData(std::vector<BadFile>& corpus) {
  std::vector<PngChunk> good = GoodPngChunks();
  Bytes rows = GoodRows();
  Bytes garbage = {0x78, 0x9C, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x12, 0x34, 0x56, 0x78, 0x9A};
  corpus.push_back({"png-broken-zlib.png", PngFromChunks(WithData(good, garbage)), "not a valid zlib stream"});
  corpus.push_back({"png-zlib-header-only.png", PngFromChunks(WithData(good, {0x78, 0x9C})), "stops before the end"});
  // Stored blocks make the size predictable: 2 + 5 + 76 + 4 = 87 bytes. Cutting 10 takes the
  // checksum and the last 6 bytes of the rows.
  Bytes stored = StoredZlib(rows);
  corpus.push_back({"png-zlib-cut.png", PngFromChunks(WithData(good, Cut(stored, stored.size() - 10))), "stops before the end"});
  Bytes badCheck = stored;
  badCheck.back() ^= 1;
  corpus.push_back({"png-zlib-bad-adler32.png", PngFromChunks(WithData(good, badCheck)), "not a valid zlib stream"});
  // One whole row, 19 bytes, is dropped before the stream is built, so the zlib data is complete
  // and the image is not.
  corpus.push_back({"png-too-few-rows.png", PngFromChunks(WithData(good, StoredZlib(Cut(rows, rows.size() - 19)))),
                    "ends before the image does"});
  Bytes badFilter = rows;
  // The filter byte of the second row; PNG defines types 0 to 4.
  badFilter[19] = 7;
  corpus.push_back({"png-filter-type-7.png", PngFromChunks(WithData(good, StoredZlib(badFilter))), "cannot be read as a PNG image"});
}

void AddJpeg(std::vector<BadFile>& corpus) {
  Bytes jpeg = EncodeJpeg(PhotoLikeImage(16, 8, 3, 8, 4), 90);
  // Walks the segments from behind the 2-byte start marker. A segment's length counts its own two
  // bytes but not the marker, hence steps of 2 + length. sos stays 0 until the scan header is met,
  // which ends the loop; it then marks the first byte of compressed data.
  size_t at = 2, sos = 0;
  for (int segment = 0; at + 4 <= jpeg.size() && sos == 0; ++segment) {
    uint8_t marker = jpeg[at + 1];
    size_t length = size_t(jpeg[at + 2]) << 8 | jpeg[at + 3];
    corpus.push_back({"jpeg-cut-before-segment-" + std::to_string(segment) + ".jpg", Cut(jpeg, at), "cut short"});
    corpus.push_back({"jpeg-cut-in-segment-" + std::to_string(segment) + ".jpg", Cut(jpeg, at + 2 + length / 2), "cut short"});
    // From at, the frame header has its precision at 4, height at 5, width at 7 and component
    // count at 9. In the case of too many pixels both sides are 0x7530 = 30000, which makes 900
    // million.
    if (marker == 0xC0) {
      corpus.push_back({"jpeg-zero-width.jpg", Patched(jpeg, at + 7, {0, 0}), "cannot be read as a JPEG image"});
      corpus.push_back({"jpeg-zero-height.jpg", Patched(jpeg, at + 5, {0, 0}), "cannot be read as a JPEG image"});
      corpus.push_back({"jpeg-huge.jpg", Patched(jpeg, at + 5, {0xFF, 0xFF, 0xFF, 0xFF}), "larger than a host"});
      corpus.push_back({"jpeg-claims-too-many-pixels.jpg", Patched(jpeg, at + 5, {0x75, 0x30, 0x75, 0x30}), "claims more pixels"});
      corpus.push_back({"jpeg-12-bit.jpg", Patched(jpeg, at + 4, {12}), "cannot be read as a JPEG image"});
      corpus.push_back({"jpeg-arithmetic.jpg", Patched(jpeg, at + 1, {0xC9}), "cannot be read as a JPEG image"});
      corpus.push_back({"jpeg-five-components.jpg", Patched(jpeg, at + 9, {5}), "cannot be read as a JPEG image"});
    }
    // Byte 4 holds the table's class, 0 or 1, in its high four bits and its number in the low
    // four. The 16 code counts start at 5; two of 255 already make 510 codes.
    if (marker == 0xC4) {
      // Code counts that sum past the 256 values of a table.
      corpus.push_back({"jpeg-huffman-counts-past-256.jpg", Patched(jpeg, at + 5 + 10, {0xFF, 0xFF}), "Huffman table is damaged"});
      corpus.push_back({"jpeg-huffman-class-2.jpg", Patched(jpeg, at + 4, {0x20}), "Huffman table is damaged"});
    }
    // Byte 6 names the first component's tables, DC in the high four bits and AC in the low: 0x22
    // asks for table 2 in both, 0x02 for DC table 0 and AC table 2. With three components, the
    // coefficient range starts at 4 + 1 + 3 * 2 = 11 and its end is byte 12.
    if (marker == 0xDA) {
      // The first component decodes with tables 1 and 2, which the file never defines.
      corpus.push_back({"jpeg-scan-with-undefined-tables.jpg", Patched(jpeg, at + 6, {0x22}),
                        "uses a Huffman table that the file does not define"});
      // A sequential scan decodes with both tables even when its range stops at the DC term.
      corpus.push_back({"jpeg-dc-only-scan-with-undefined-ac-table.jpg", Patched(Patched(jpeg, at + 6, {0x02}), at + 12, {0}),
                        "uses a Huffman table that the file does not define"});
      corpus.push_back({"jpeg-scan-header-too-long.jpg", Patched(jpeg, at + 3, {uint8_t(jpeg[at + 3] + 2)}),
                        "its scan header is damaged"});
    }
    if (marker == 0xDA) sos = at + 2 + length;
    at += 2 + length;
  }
  corpus.push_back({"jpeg-cut-in-scan.jpg", Cut(jpeg, sos + (jpeg.size() - sos) / 2), "cut short"});
  // A table after the scan, before the end marker: stb reads it too.
  Bytes late = Cut(jpeg, jpeg.size() - 2);
  // Puts the end marker back behind the new table. The length 0x13 = 19 covers itself (2), the
  // table byte (1) and 16 counts, of which two are 255.
  late.insert(late.end(), {0xFF, 0xC4, 0x00, 0x13, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0xFF, 0xD9});
  corpus.push_back({"jpeg-huffman-table-after-the-scan.jpg", late, "Huffman table is damaged"});
  corpus.push_back({"jpeg-segment-without-marker.jpg", Patched(jpeg, 2, {0x00}), "does not start with a marker"});
  corpus.push_back({"jpeg-end-before-scan.jpg", Bytes{0xFF, 0xD8, 0xFF, 0xD9}, "ends before its first scan"});
  // Fill bytes before the start marker: no format's signature, and stb's own
  // choice of reader would have taken it for a JPEG whose tables were never checked.
  Bytes filled = jpeg;
  filled.insert(filled.begin(), 15, 0xFF);
  corpus.push_back({"jpeg-after-fill-bytes.jpg", filled, "is not a PNG, JPEG, BMP, TGA or PSD image"});
}

void AddBmp(std::vector<BadFile>& corpus) {
  Bytes bmp = EncodeBmp(NoiseImage(5, 3, 3, false, 8, 2));
  for (size_t size : {size_t(2), size_t(14), size_t(20), size_t(30), size_t(54), bmp.size() - 1})
    corpus.push_back({"bmp-cut-at-" + std::to_string(size) + ".bmp", Cut(bmp, size), "cut short"});
  // Starts from the good file on each call, so patches do not add up. Fields are little-endian:
  // data offset at 10, header size 14, width 18, height 22, planes 26, bits per pixel 28,
  // compression 30.
  auto patched = [&](size_t at, uint32_t value, int bytes) {
    Bytes b = bmp;
    PutLe(&b[at], value, bytes);
    return b;
  };
  corpus.push_back({"bmp-zero-width.bmp", patched(18, 0, 4), "empty or negative size"});
  corpus.push_back({"bmp-negative-width.bmp", patched(18, 0xFFFFFFFBu, 4), "empty or negative size"});
  corpus.push_back({"bmp-zero-height.bmp", patched(22, 0, 4), "empty or negative size"});
  corpus.push_back({"bmp-huge-width.bmp", patched(18, 0x7FFFFFFF, 4), "larger than a host"});
  corpus.push_back({"bmp-height-40000.bmp", patched(22, 40000, 4), "larger than a host"});
  corpus.push_back({"bmp-offset-past-end.bmp", patched(10, 0x7FFFFFF0, 4), "cut short"});
  corpus.push_back({"bmp-7-bits-per-pixel.bmp", patched(28, 7, 2), "cannot be read as a BMP image"});
  corpus.push_back({"bmp-run-lengths.bmp", patched(30, 1, 4), "RLE"});
  corpus.push_back({"bmp-embedded-png.bmp", patched(30, 5, 4), "unsupported compression"});
  // Read as a signed int by stb, which took it for no compression at all.
  corpus.push_back({"bmp-compression-past-31-bits.bmp", patched(30, 0xC7C79A00u, 4), "unknown compression"});
  corpus.push_back({"bmp-compression-7.bmp", patched(30, 7, 4), "unknown compression"});
  corpus.push_back({"bmp-header-size-50.bmp", patched(14, 50, 4), "cannot be read as a BMP image"});
  corpus.push_back({"bmp-two-planes.bmp", patched(26, 2, 2), "cannot be read as a BMP image"});
}

void AddTga(std::vector<BadFile>& corpus) {
  // A TGA file has no signature at its start, so a header that makes no sense leaves the format
  // unrecognised; hence "is not a PNG" for damage there and "cut short" once the 18-byte header
  // holds up.
  for (bool runLengths : {false, true}) {
    Bytes tga = EncodeTga(NoiseImage(7, 5, 3, true, 8, 3), runLengths);
    std::string kind = runLengths ? "tga-rle-" : "tga-raw-";
    corpus.push_back({kind + "cut-in-header.tga", Cut(tga, 10), "is not a PNG"});
    corpus.push_back({kind + "cut-in-pixels.tga", Cut(tga, 18 + (tga.size() - 18) / 2), "cut short"});
    corpus.push_back({kind + "cut-before-last-byte.tga", Cut(tga, tga.size() - 1), "cut short"});
    corpus.push_back({kind + "zero-width.tga", Patched(tga, 12, {0, 0}), "is not a PNG"});
    corpus.push_back({kind + "7-bits-per-pixel.tga", Patched(tga, 16, {7}), "is not a PNG"});
    corpus.push_back({kind + "image-type-4.tga", Patched(tga, 2, {4}), "is not a PNG"});
    corpus.push_back({kind + "palette-without-map.tga", Patched(tga, 2, {uint8_t(runLengths ? 9 : 1)}), "is not a PNG"});
  }
  Bytes tga = EncodeTga(NoiseImage(7, 5, 3, false, 8, 3), false);
  // An ID of 255 bytes would put the pixels at 18 + 255 = 273, past the end of this small file.
  corpus.push_back({"tga-id-past-end.tga", Patched(tga, 0, {0xFF}), "cut short"});
}

void AddPsd(std::vector<BadFile>& corpus) {
  // Fields are big-endian: version at 4, channels 12, height 14, width 18, depth 22, colour mode
  // 24. Three section lengths follow from 26, and with the sections empty the compression is at 38
  // and the data at 40.
  Bytes raw = EncodePsd(NoiseImage(6, 4, 3, false, 8, 5), false);
  Bytes rle = EncodePsd(NoiseImage(6, 4, 3, false, 8, 5), true);
  Bytes deep = EncodePsd(NoiseImage(6, 4, 3, false, 16, 5), false);
  for (size_t size : {size_t(10), size_t(25), size_t(28), size_t(34), size_t(37), raw.size() - 1})
    corpus.push_back({"psd-raw-cut-at-" + std::to_string(size) + ".psd", Cut(raw, size), "cut short"});
  // Run-length data opens with a table of row sizes, 4 rows * 3 channels * 2 bytes = 24. The cut
  // at 40 drops it whole, the one at 60 ends inside it.
  for (size_t size : {size_t(40), size_t(60), rle.size() - 1})
    corpus.push_back({"psd-rle-cut-at-" + std::to_string(size) + ".psd", Cut(rle, size), "cut short"});
  corpus.push_back({"psd-16-bit-cut.psd", Cut(deep, deep.size() - 3), "cut short"});
  corpus.push_back({"psd-version-2.psd", Patched(raw, 4, {0, 2}), "is a PSB"});
  corpus.push_back({"psd-version-3.psd", Patched(raw, 4, {0, 3}), "its version is 3, not 1"});
  corpus.push_back({"psd-no-channels.psd", Patched(raw, 12, {0, 0}), "gives 0 channels"});
  corpus.push_back({"psd-rgb-with-two-channels.psd", Patched(raw, 12, {0, 2}), "gives 2 channels"});
  corpus.push_back({"psd-57-channels.psd", Patched(raw, 12, {0, 57}), "gives 57 channels"});
  corpus.push_back({"psd-zero-height.psd", Patched(raw, 14, {0, 0, 0, 0}), "gives a size of 0"});
  corpus.push_back({"psd-huge-width.psd", Patched(raw, 18, {0x7F, 0xFF, 0xFF, 0xFF}), "larger than a host"});
  corpus.push_back({"psd-1-bit.psd", Patched(raw, 22, {0, 1}), "bit depth is 1, not 8 or 16"});
  corpus.push_back({"psd-32-bit.psd", Patched(raw, 22, {0, 32}), "bit depth is 32, not 8 or 16"});
  corpus.push_back({"psd-indexed.psd", Patched(raw, 24, {0, 2}), "colour mode 2 is not RGB or gray"});
  corpus.push_back({"psd-cmyk.psd", Patched(raw, 24, {0, 4}), "colour mode 4 is not RGB or gray"});
  corpus.push_back({"psd-zip-compressed.psd", Patched(raw, 38, {0, 2}), "compressed in a way filterhost does not read"});
  // In 32-bit arithmetic this length would wrap: 30 + 0xFFFFFFF0 gives 14, which looks like a
  // place inside the file.
  corpus.push_back({"psd-huge-section.psd", Patched(raw, 26, {0xFF, 0xFF, 0xFF, 0xF0}), "cut short"});
  Bytes deepRle = EncodePsd(NoiseImage(6, 4, 3, false, 16, 5), true);
  corpus.push_back({"psd-16-bit-rle-cut.psd", Cut(deepRle, deepRle.size() - 1), "cut short"});
  // A first packet that repeats one byte 128 times, in a row of 6 pixels.
  size_t data = 40 + 3 * 4 * 2;
  corpus.push_back({"psd-rle-run-past-row.psd", Patched(rle, data, {0x81}), "run-length data is damaged"});
  // A row whose count is larger than its packets: the next row starts late.
  corpus.push_back({"psd-rle-short-row.psd", Patched(rle, 40, {0, 1}), "run-length data is damaged"});
}

void AddOthers(std::vector<BadFile>& corpus) {
  using namespace std::string_literals;
  // Takes a std::string so that zero bytes survive: the literals that contain them carry the s
  // suffix, without which they would end at the first zero.
  auto text = [](const std::string& s) { return Bytes(s.begin(), s.end()); };
  corpus.push_back({"empty.png", {}, "is empty"});
  corpus.push_back({"text.png", text("plain text, not an image\n"), "is not a PNG, JPEG, BMP, TGA or PSD image"});
  corpus.push_back({"animation.gif", text("GIF89a\x01\x00\x01\x00\x00\x00\x00;"s), "is a GIF image"});
  corpus.push_back({"scan.tif", text("II*\x00\x08\x00\x00\x00"s), "is a TIFF image"});
  corpus.push_back({"photo.webp", text("RIFF\x10\x00\x00\x00WEBPVP8 "s), "is a WebP image"});
  corpus.push_back({"pixels.ppm", text("P6\n1 1\n255\nabc"), "is a PNM image"});
  corpus.push_back({"light.hdr", text("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n"), "is a Radiance HDR image"});
}

}  // namespace

// The reverse of PngFromChunks, for well-formed files: the length is used as it stands and the CRC
// is passed over. Twelve bytes is the smallest chunk, one without data.
std::vector<PngChunk> PngChunks(const Bytes& png) {
  std::vector<PngChunk> chunks;
  for (size_t at = 8; at + 12 <= png.size();) {
    uint32_t length = Be32(&png[at]);
    chunks.push_back({std::string(png.begin() + long(at + 4), png.begin() + long(at + 8)),
                      Bytes(png.begin() + long(at + 8), png.begin() + long(at + 8 + length))});
    at += 12 + length;
  }
  return chunks;
}

Bytes PngFromChunks(const std::vector<PngChunk>& chunks) {
  Bytes png = kPngSignature;
  for (const PngChunk& chunk : chunks) {
    size_t at = png.size();
    png.resize(at + 12 + chunk.data.size());
    PutBe32(&png[at], uint32_t(chunk.data.size()));
    std::memcpy(&png[at + 4], chunk.type.data(), 4);
    // An empty vector may give a null pointer, which memcpy must not get even for zero bytes.
    if (!chunk.data.empty()) std::memcpy(&png[at + 8], chunk.data.data(), chunk.data.size());
    PutBe32(&png[at + 8 + chunk.data.size()], Crc(&png[at + 4], chunk.data.size() + 4));
  }
  return png;
}

// Wraps raw in zlib framing without compressing it. A block opens with a byte that is 1 on the
// last block, then the length and its complement: 76 bytes give 4C 00 B3 FF. The body runs once
// even for empty input, since a stream needs a last block.
Bytes StoredZlib(const Bytes& raw) {
  Bytes out = {0x78, 0x01};
  size_t at = 0;
  do {
    size_t length = std::min<size_t>(raw.size() - at, 65535);
    bool last = at + length == raw.size();
    out.push_back(last ? 1 : 0);
    uint8_t lengths[4];
    PutLe(lengths, uint32_t(length), 2);
    PutLe(lengths + 2, uint32_t(~length & 0xFFFF), 2);
    out.insert(out.end(), lengths, lengths + 4);
    out.insert(out.end(), raw.begin() + long(at), raw.begin() + long(at + length));
    at += length;
  } while (at < raw.size());
  // Adler-32 of the uncompressed bytes, stored big-endian although the block lengths are
  // little-endian.
  uint32_t a = 1, b = 0;
  for (uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  uint8_t adler[4];
  PutBe32(adler, b << 16 | a);
  out.insert(out.end(), adler, adler + 4);
  return out;
}

// The helpers encode their own images and do nothing to the vector but append, so the order of the
// calls decides only the order of the files.
std::vector<BadFile> BadFileCorpus() {
  std::vector<BadFile> corpus;
  AddPngCuts(corpus);
  AddPngHeaders(corpus);
  AddPngChunkLayout(corpus);
  AddPngImageData(corpus);
  AddJpeg(corpus);
  AddBmp(corpus);
  AddTga(corpus);
  AddPsd(corpus);
  AddOthers(corpus);
  return corpus;
}
