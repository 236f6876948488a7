#include "engine/LineKernel.h"
#include "engine/MagnitudeRender.h"
#include "engine/RenderSteps.h"

namespace {

int16 CurrentBrightness(const FilterRecord* record) {
  // Read at every plane: the dialog may change it while a preview renders.
  const Parameters* parameters = ParametersOf(record);
  return parameters != nullptr ? parameters->brightness : DefaultBrightness;
}

OSErr ResultOf(int status) {
  if (status == TransformStopped) return userCanceledErr;
  return status == TransformDone ? noErr : memFullErr;
}

// The plain steps: the imaginary plane cleared, rows, transposition,
// columns, and back.
OSErr ScalarSpectrum(InstanceData* instance, int32_t w, int32_t h, float* plane, float* imaginary) {
  const size_t count = size_t(w) * size_t(h);
  for (size_t k = 0; k < count; ++k) imaginary[k] = 0.0f;
  const OSErr err = ResultOf(Transform2D(instance, 1, 0, w, h, plane, imaginary));
  if (err != noErr) return err;
  if (TransposePlane(h, w, plane) != 0 || TransposePlane(h, w, imaginary) != 0) return memFullErr;
  return noErr;
}

// The same floats without moving the planes: the columns of a row-major
// plane are lines whose elements lie a row apart, and neighbouring columns
// fill neighbouring lanes. The two transpositions would cancel out. The row
// pass takes the imaginary parts as the zeros they are and writes all of
// them, so the plane is never cleared.
OSErr VectorSpectrum(InstanceData* instance, int32_t w, int32_t h, float* plane, float* imaginary,
                     const LineSource* source = nullptr, const StripSink* sink = nullptr) {
  // Rows of one sample have no pass that would write them.
  if (w < 2)
    for (size_t k = 0; k < size_t(w) * size_t(h); ++k) imaginary[k] = 0.0f;
  OSErr err = ResultOf(TransformLinePass(instance, 1, 0, w, h, plane, imaginary, w, 1, true, source));
  if (err != noErr) return err;
  return ResultOf(TransformLinePass(instance, 1, 0, h, w, plane, imaginary, 1, w, false, nullptr, sink));
}

}  // namespace

OSErr TransformColourPlane(InstanceData* instance, int32_t w, int32_t h, float* plane,
                           float* imaginary) {
  const size_t count = size_t(w) * size_t(h);
  const bool scalar = ActiveLineKernel() == LineKernel::Scalar;
  const OSErr err = scalar ? ScalarSpectrum(instance, w, h, plane, imaginary)
                           : VectorSpectrum(instance, w, h, plane, imaginary);
  if (err != noErr) return err;
  const int brightness = CurrentBrightness(instance->filterRecord);
  if (scalar) {
    StoreMagnitude(plane, imaginary, count, brightness);
  } else {
    StoreMagnitudeSse2(plane, imaginary, count, brightness);
  }
  return noErr;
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
  ReadPlaneRowsSse2(layout, rows->plane, first, count, rows->buffer);
  const size_t rowBytes = size_t(layout.width) * size_t(layout.bytesPerSample);
  TouchPages(rows->samples + size_t(first) * rowBytes, size_t(count) * rowBytes);
}

// A plane's samples, made from each strip of its column pass with the
// brightness of that moment. A poll between two strips may change the
// brightness, and the plane's samples must all have the one that holds when
// its column pass ends. With `fixed`, every strip takes `brightness`.
struct StripSamples {
  const InstanceData* instance;
  const SampleLayout* layout;
  unsigned char* samples;
  int brightness;
  bool fixed;
  bool taken;
  bool mixed;
};

void TakeStrip(void* context, int32_t first, int32_t count, const float* re, const float* im,
               ptrdiff_t stride) {
  StripSamples* strips = static_cast<StripSamples*>(context);
  const SampleLayout& layout = *strips->layout;
  const int brightness =
      strips->fixed ? strips->brightness : CurrentBrightness(strips->instance->filterRecord);
  if (strips->taken && brightness != strips->brightness) strips->mixed = true;
  strips->brightness = brightness;
  strips->taken = true;
  const int bytes = layout.bytesPerSample;
  StoreStripSamplesSse2(re, im, stride, layout.height, count, brightness, bytes,
                        strips->samples + ptrdiff_t(first) * bytes,
                        ptrdiff_t(layout.width) * bytes);
}

// Strips that all had the final brightness are the plane's samples. A column
// pass without a transform (one row) took no strips, and its floats are the
// row pass's. Otherwise the poll that changed the brightness came after some
// strips: the planes still hold what the row pass left, so the column pass
// runs again, without polls (nothing may change the brightness now, and the
// polls stay where they were), every strip with the final brightness.
OSErr FinishStripSamples(const StripSamples& strips, float* plane, float* imaginary,
                         int brightness) {
  if (strips.taken && !strips.mixed && strips.brightness == brightness) return noErr;
  const SampleLayout& layout = *strips.layout;
  const int32_t w = layout.width;
  const int32_t h = layout.height;
  if (!strips.taken) {
    StoreStripSamplesSse2(plane, imaginary, w, h, w, brightness, layout.bytesPerSample,
                          strips.samples, ptrdiff_t(w) * layout.bytesPerSample);
    return noErr;
  }
  StripSamples again{strips.instance, &layout, strips.samples, brightness, true, false, false};
  const StripSink sink{&TakeStrip, &again};
  const int status = TransformLinePass(nullptr, 1, 0, h, w, plane, imaginary, 1, w, false, nullptr, &sink);
  return status == TransformDone ? noErr : memFullErr;
}

}  // namespace

OSErr TransformColourPlaneToSamples(InstanceData* instance, const SampleLayout& layout, int p,
                                    float* plane, float* imaginary, unsigned char* samples) {
  // Each group of rows is read just before its transform: the reading adds
  // nothing to any stretch between two polls but its share, and the rows are
  // still in the cache when the transform takes them.
  const PlaneRows rows{&layout, p, plane, samples};
  const LineSource source{&ReadRows, &rows};
  StripSamples strips{instance, &layout, samples, 0, false, false, false};
  const StripSink sink{&TakeStrip, &strips};
  const OSErr err =
      VectorSpectrum(instance, layout.width, layout.height, plane, imaginary, &source, &sink);
  if (err != noErr) return err;
  return FinishStripSamples(strips, plane, imaginary, CurrentBrightness(instance->filterRecord));
}
