// An image as the host holds it: interleaved samples, colour planes first
// and the transparency plane last, 16-bit samples already in the host range
// 0 ... 32768.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

struct Image {
  int width = 0;
  int height = 0;
  int colourPlanes = 0;  // 1 gray, 3 RGB
  bool hasAlpha = false;
  int bitDepth = 8;      // 8 or 16
  std::vector<uint8_t> samples;  // uint16 in native order when bitDepth is 16
  // A 16-bit file's own samples (0 ... 65535), one per sample above: the
  // host range holds fewer values, so a sample that the filter leaves as it
  // was delivered goes back to the file as it was read, not as the nearest
  // value of the host range. Shared by the copies of the image; null when
  // the image was not read from a 16-bit file.
  std::shared_ptr<const std::vector<uint16_t>> fileSamples;
  // The turn or mirror a JPEG's Exif data asks for (1 to 8, 1: as stored);
  // filterhost filters the pixels as stored.
  int orientation = 1;

  int Planes() const { return colourPlanes + (hasAlpha ? 1 : 0); }
  int BytesPerSample() const { return bitDepth / 8; }
  size_t RowBytes() const { return size_t(width) * Planes() * BytesPerSample(); }
  uint8_t* Row(int y) { return samples.data() + size_t(y) * RowBytes(); }
  const uint8_t* Row(int y) const { return samples.data() + size_t(y) * RowBytes(); }
};

// The host's 16-bit range is 0 ... 32768; PNG's is 0 ... 65535.
uint16_t HostFromPng16(uint16_t value);
uint16_t PngFromHost16(uint16_t value);

// A PNG, JPEG, BMP, TGA or PSD file; false with a message in error, naming
// the file and what is wrong with it, when it cannot be read.
bool ReadImage(const std::string& path, Image& image, std::string& error);
// The same for a file already in memory; name stands for it in messages.
bool DecodeImage(const uint8_t* data, size_t size, const std::string& name, Image& image, std::string& error);
// The whole file; false with a message in error (a folder, no such file).
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);

// How a PNG is written: on how many threads (0: one per processor; 1:
// one stream compressed on the calling thread), and a poll that stops the
// write between bands of rows (null: never).
struct PngWriting {
  int threads = 0;
  bool (*stop)() = nullptr;
};

// A PNG of the image's depth and layout; false with a message in error when
// the file cannot be written or the poll stopped the write (then nothing
// is left at path).
bool WritePng(const std::string& path, const Image& image, std::string& error, const PngWriting& how = {});
// The same PNG file in memory.
bool EncodePng(const Image& image, std::vector<uint8_t>& file, std::string& error, const PngWriting& how = {});

// A file's name as the system takes it: fopen on UTF-8 names, which Windows
// reaches through its wide functions; false from RemoveFile when nothing
// was removed.
std::FILE* OpenFile(const std::string& path, const char* mode);
bool RemoveFile(const std::string& path);
// True when path names a folder.
bool IsFolder(const std::string& path);
