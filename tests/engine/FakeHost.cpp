/*
 * Plays the host for render tests: it owns the input and output images, describes them in a layout
 * and runs RenderMagnitudeSpectrum with hooks that get the object back as their context. A test
 * fills the input, calls Render, then reads the output and what the hooks recorded. SetArea
 * narrows the layout alone, while the sample accessors keep addressing the whole image.
 */
#include "FakeHost.h"

#include <chrono>
#include <cstring>

#include "api/ImageMode.h"
#include "engine/records/RecordRender.h"
#include "engine/render/SpectrumRender.h"
#if defined(SPECTRAVELLE_VECTOR_KERNELS)
#include "engine/threads/LinePass.h"
#endif
#include "engine/threads/WorkerPool.h"

namespace {
// Padding at every row end, so that a render that ignores rowBytes shows.
constexpr int RowPadding = 3;
// Fills the output beforehand, so that a test can notice bytes the render left alone.
constexpr unsigned char Untouched = 0xA5;

int32_t FiftyBrightness(void*) { return 50; }
}  // namespace

// Has no stop or progress hook, and its brightness needs no context, so it works without a
// FakeHost.
RenderHooks QuietHooks() { return RenderHooks{nullptr, nullptr, nullptr, &FiftyBrightness}; }

void StartWorkers(RenderWorkspace* workspace, const LineKernel& kernel, int threads) {
  WorkerPool* pool = nullptr;
  (void)kernel;
  FitWorkerPool(workspace, threads, &pool);
}

// pixelBytes is computed from the member bytesPerSample, so the class has to declare that one
// first: members initialise in declaration order.
FakeHost::FakeHost(int width, int height, int planes, int16 imageMode)
    : width(width),
      height(height),
      bytesPerSample(BytesPerSample(imageMode)),
      pixelBytes(planes * bytesPerSample),
      kernel(&ProcessorLineKernel()) {
  // Five RGB pixels of 8 bits give 15 + 3 = 18 bytes.
  const int rowBytes = width * pixelBytes + RowPadding;
  // A height of zero still gets one row, so that the layout's pointers are not taken from empty
  // vectors.
  in.assign(size_t(rowBytes) * (height > 0 ? height : 1), 0);
  out.assign(in.size(), Untouched);
  // The layout points into the vectors: resizing them, or copying the object, would leave it
  // pointing at the old storage.
  layout.inData = in.data();
  layout.outData = out.data();
  layout.inRowBytes = rowBytes;
  layout.outRowBytes = rowBytes;
  layout.inColumnBytes = pixelBytes;
  layout.outColumnBytes = pixelBytes;
  layout.width = width;
  layout.height = height;
  layout.planes = planes;
  layout.colourPlanes = TransformedPlaneCount(imageMode, planes);
  layout.bytesPerSample = bytesPerSample;
}

// In that 18-byte row layout, row 1, column 2, plane 1 is at 18 + 6 + 1 = 25.
int FakeHost::Offset(int row, int column, int plane) const {
  return row * int(layout.inRowBytes) + column * pixelBytes + plane * bytesPerSample;
}

int FakeHost::Load(const std::vector<unsigned char>& image, int row, int column, int plane) const {
  const unsigned char* at = image.data() + Offset(row, column, plane);
  if (bytesPerSample == 1) return *at;
  uint16_t value;
  // Copied bytewise because the odd padding can put 16-bit samples at odd addresses: four gray
  // ones make a row of 11 bytes.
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
  // Samples run row by row: at width 4, sample 6 is row 1, column 2. A shorter list leaves the
  // remaining pixels as they were.
  for (size_t k = 0; k < samples.size(); ++k)
    SetIn(int(k / width), int(k % width), plane, samples[k]);
}

// Uses the image's size, not the layout's, so pixels outside a set area are returned too.
std::vector<int> FakeHost::OutPlane(int plane) const {
  std::vector<int> samples;
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c) samples.push_back(Out(r, c, plane));
  return samples;
}

// Bottom and right are exclusive. The data pointers and row lengths stay those of the whole image.
void FakeHost::SetArea(int top, int left, int bottom, int right) {
  layout.top = top;
  layout.left = left;
  layout.height = bottom - top;
  layout.width = right - left;
}

RenderHooks FakeHost::Hooks() { return RenderHooks{this, &Stop, &Progress, &Brightness}; }

RenderStatus FakeHost::Render(RenderWorkspace* workspace) {
  RenderWorkspace own{};
  // Set before rendering, as each hook call compares its own thread with it.
  renderThread = std::this_thread::get_id();
  status = RenderMagnitudeSpectrum(*kernel, layout, Hooks(), workspace ? workspace : &own, threads);
  // Still zeroed when the caller passed a workspace, which is left for the caller to release.
  ReleaseRenderWorkspace(&own);
  return status;
}

void FakeHost::CountThread() {
  if (std::this_thread::get_id() != renderThread) ++hooksOffThread;
}

bool FakeHost::Stop(void* context) {
  auto* host = static_cast<FakeHost*>(context);
  host->CountThread();
  ++host->abortCalls;
  // Runs before the comparison, so the callback can still set stopAtCall to the current call.
  // Polls count from 1, and only the matching one answers true.
  if (host->onAbort) host->onAbort(*host, host->abortCalls);
  return host->abortCalls == host->stopAtCall;
}

void FakeHost::Progress(void* context, int32_t done, int32_t total) {
  auto* host = static_cast<FakeHost*>(context);
  host->CountThread();
  host->progress.emplace_back(done, total);
  if (host->onProgress) host->onProgress(*host, done);
}

int32_t FakeHost::Brightness(void* context) {
  auto* host = static_cast<FakeHost*>(context);
  host->CountThread();
  return host->brightness;
}
