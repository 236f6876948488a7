#include "engine/render/VectorColourPlane.h"

#include <atomic>

#include "engine/kernels/VectorSampleSteps.h"

RenderStatus VectorSpectrum(const LineKernel& kernel, PlanePassPlans& plans,
                            WorkerPool* pool, const RenderHooks* hooks, float* plane,
                            float* imaginary, const LineSource* source, const StripSink* sink) {
  const int32_t w = plans.width, h = plans.height;
  // Rows of one sample have no pass that would write them.
  if (w < 2)
    for (size_t k = 0; k < size_t(w) * size_t(h); ++k) imaginary[k] = 0.0f;
  const RenderStatus status = TransformPlanePass(kernel, plans, pool, hooks, 1, 0, false, plane,
                                                 imaginary, true, source);
  if (status != RenderDone) return status;
  return TransformPlanePass(kernel, plans, pool, hooks, 1, 0, true, plane, imaginary, false,
                            nullptr, sink);
}

RenderStatus VectorSpectrum(const LineKernel& kernel, WorkerPool* pool, const RenderHooks* hooks,
                            int32_t w, int32_t h, float* plane, float* imaginary) {
  PlanePassPlans plans{};
  if (CreatePlanePassPlans(&plans, kernel, pool, w, h) != 0) return RenderNoMemory;
  const RenderStatus status = VectorSpectrum(kernel, plans, pool, hooks, plane, imaginary);
  ReleasePlanePassPlans(&plans);
  return status;
}

namespace {

struct PlaneRows {
  const SampleLayout* layout;
  int plane;
  float* buffer;
  unsigned char* samples;
};

// A byte written at most a page apart, and at the end, reaches every page
// of the range; the bytes are overwritten later.
void TouchPages(unsigned char* begin, size_t bytes) {
  constexpr size_t Page = 4096;
  for (size_t at = 0; at < bytes; at += Page) begin[at] = 0;
  if (bytes > 0) begin[bytes - 1] = 0;
}

// The rows of the plane's samples are touched here first: the first strip
// of its column pass reaches every row, and would take every page fault of
// them in one stretch.
void ReadRows(const void* context, int32_t first, int32_t count) {
  const PlaneRows* rows = static_cast<const PlaneRows*>(context);
  const SampleLayout& layout = *rows->layout;
  ReadPlaneRows(layout, rows->plane, first, count, rows->buffer);
  const size_t rowBytes = size_t(layout.width) * size_t(layout.bytesPerSample);
  TouchPages(rows->samples + size_t(first) * rowBytes, size_t(count) * rowBytes);
}

// A plane's samples, made from each strip of its column pass with the
// brightness that held at the poll before it began. A poll may change the
// brightness, and the plane's samples must all have the one that holds when
// its column pass ends. The brightness is read on the calling thread after
// each poll (the hooks are the caller's), and the strips of any thread take
// it from here; a strip may begin while a poll runs. With `fixed`, every
// strip takes `brightness`.
struct StripSamples {
  const LineKernel* kernel;
  PlanePassPlans* plans;
  WorkerPool* pool;
  const RenderHooks* hooks;
  const SampleLayout* layout;
  unsigned char* samples;
  std::atomic<int> brightness;
  bool fixed;
  bool taken;
  bool mixed;
};

void BeginStrips(void* context) {
  StripSamples* strips = static_cast<StripSamples*>(context);
  const int before = strips->brightness.load(std::memory_order_relaxed);
  const int brightness = strips->fixed ? before : BrightnessNow(*strips->hooks);
  // Strips were made before with another brightness: those of earlier
  // blocks, and perhaps already some of the block after this poll.
  if (strips->taken && brightness != before) strips->mixed = true;
  strips->brightness.store(brightness, std::memory_order_relaxed);
  strips->taken = true;
}

void TakeStrip(const void* context, int32_t first, int32_t count, const float* re,
               const float* im, ptrdiff_t stride) {
  const StripSamples* strips = static_cast<const StripSamples*>(context);
  const SampleLayout& layout = *strips->layout;
  const int bytes = layout.bytesPerSample;
  StoreStripSamples(re, im, stride, layout.height, count,
                    strips->brightness.load(std::memory_order_relaxed), bytes,
                    strips->samples + ptrdiff_t(first) * bytes, ptrdiff_t(layout.width) * bytes);
}

// Strips that all had the final brightness are the plane's samples. A column
// pass without a transform (one row) took no strips, and its floats are the
// row pass's. Otherwise the poll that changed the brightness came after some
// strips: the planes still hold what the row pass left, so the column pass
// runs again, without polls (nothing may change the brightness now, and the
// polls stay where they were), every strip with the final brightness.
RenderStatus FinishStripSamples(const StripSamples& strips, float* plane, float* imaginary,
                                int brightness) {
  if (strips.taken && !strips.mixed && strips.brightness.load() == brightness) return RenderDone;
  const SampleLayout& layout = *strips.layout;
  const int32_t w = layout.width;
  const int32_t h = layout.height;
  if (!strips.taken) {
    StoreStripSamples(plane, imaginary, w, h, w, brightness, layout.bytesPerSample, strips.samples,
                      ptrdiff_t(w) * layout.bytesPerSample);
    return RenderDone;
  }
  StripSamples again{strips.kernel, strips.plans, strips.pool, strips.hooks, &layout,
                     strips.samples, brightness, true, false, false};
  const StripSink sink{&BeginStrips, &TakeStrip, &again};
  return TransformPlanePass(*strips.kernel, *strips.plans, strips.pool, nullptr, 1, 0, true, plane,
                            imaginary, false, nullptr, &sink);
}

}  // namespace

RenderStatus TransformColourPlaneToSamples(const LineKernel& kernel, PlanePassPlans& plans,
                                           WorkerPool* pool, const SampleLayout& layout,
                                           const RenderHooks& hooks, int p, float* plane,
                                           float* imaginary, unsigned char* samples) {
  // Each group of rows is read just before its transform: the reading adds
  // nothing to any stretch between two polls but its share, and the rows are
  // still in the cache when the transform takes them.
  const PlaneRows rows{&layout, p, plane, samples};
  const LineSource source{&ReadRows, &rows};
  StripSamples strips{&kernel, &plans, pool, &hooks, &layout, samples, 0, false, false, false};
  const StripSink sink{&BeginStrips, &TakeStrip, &strips};
  const RenderStatus status =
      VectorSpectrum(kernel, plans, pool, &hooks, plane, imaginary, &source, &sink);
  if (status != RenderDone) return status;
  return FinishStripSamples(strips, plane, imaginary, BrightnessNow(hooks));
}
