#include "FakeHost.h"

#include <cstring>

#include "engine/MagnitudeRender.h"

FakeHost* FakeHost::current = nullptr;

namespace {
// Padding at every row end, so that a render that ignores rowBytes shows.
constexpr int RowPadding = 3;
constexpr unsigned char Untouched = 0xA5;
}  // namespace

FakeHost::FakeHost(int width, int height, int planes, int16 imageMode)
    : width(width),
      height(height),
      bytesPerSample(imageMode == plugInModeGray16 || imageMode == plugInModeRGB48 ? 2 : 1),
      pixelBytes(planes * bytesPerSample) {
  const int rowBytes = width * pixelBytes + RowPadding;
  in.assign(size_t(rowBytes) * (height > 0 ? height : 1), 0);
  out.assign(in.size(), Untouched);
  master = reinterpret_cast<char*>(&parameters);
  record.parameters = &master;
  record.planes = int16(planes);
  record.imageMode = imageMode;
  record.inData = in.data();
  record.outData = out.data();
  record.inRowBytes = rowBytes;
  record.outRowBytes = rowBytes;
  record.inColumnBytes = pixelBytes;
  record.outColumnBytes = pixelBytes;
  record.abortProc = &FakeHost::Abort;
  record.progressProc = &FakeHost::Progress;
  instance.result = &result;
  instance.filterRecord = &record;
  instance.workRect = Rect{0, 0, int16(height), int16(width)};
}

FakeHost::~FakeHost() {
  if (current == this) current = nullptr;
}

int FakeHost::Offset(int row, int column, int plane) const {
  return row * record.inRowBytes + column * pixelBytes + plane * bytesPerSample;
}

int FakeHost::Load(const std::vector<unsigned char>& image, int row, int column, int plane) const {
  const unsigned char* at = image.data() + Offset(row, column, plane);
  if (bytesPerSample == 1) return *at;
  uint16_t value;
  std::memcpy(&value, at, 2);
  return value;
}

void FakeHost::SetIn(int row, int column, int plane, int value) {
  unsigned char* at = in.data() + Offset(row, column, plane);
  if (bytesPerSample == 1) {
    *at = static_cast<unsigned char>(value);
    return;
  }
  const uint16_t sample = static_cast<uint16_t>(value);
  std::memcpy(at, &sample, 2);
}

int FakeHost::In(int row, int column, int plane) const { return Load(in, row, column, plane); }

int FakeHost::Out(int row, int column, int plane) const { return Load(out, row, column, plane); }

void FakeHost::FillPlane(int plane, const std::vector<int>& samples) {
  for (size_t k = 0; k < samples.size(); ++k)
    SetIn(int(k / width), int(k % width), plane, samples[k]);
}

std::vector<int> FakeHost::OutPlane(int plane) const {
  std::vector<int> samples;
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c) samples.push_back(Out(r, c, plane));
  return samples;
}

void FakeHost::Render() {
  current = this;
  RenderSpectrum(&instance);
  current = nullptr;
}

Boolean PSAPI FakeHost::Abort() {
  if (current == nullptr) return 0;
  ++current->abortCalls;
  if (current->onAbort) current->onAbort(*current, current->abortCalls);
  return current->abortCalls == current->stopAtCall;
}

void PSAPI FakeHost::Progress(int32 done, int32 total) {
  if (current == nullptr) return;
  current->progress.emplace_back(done, total);
  if (current->onProgress) current->onProgress(*current, done);
}
