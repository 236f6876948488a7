// A corpus of damaged, cut and unsupported image files, made here from
// small good files of each format, for the reader's tests and filterhost's
// end-to-end bad-files run. Every case must be refused with a message that
// holds its phrase.
#pragma once

#include <string>
#include <vector>

#include "TestImages.h"

struct BadFile {
  std::string name;    // a file name that says what is wrong, with the format's extension
  Bytes bytes;
  std::string phrase;  // words the refusal must contain
};

std::vector<BadFile> BadFileCorpus();

// PNG pieces, for building PNG files by hand.
struct PngChunk {
  std::string type;
  Bytes data;
};
std::vector<PngChunk> PngChunks(const Bytes& png);
Bytes PngFromChunks(const std::vector<PngChunk>& chunks);
// A zlib stream of stored (uncompressed) blocks holding raw.
Bytes StoredZlib(const Bytes& raw);
