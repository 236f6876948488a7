// The separately callable steps of RenderSpectrum. Each is the plain scalar
// form that faster variants must reproduce bit for bit.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/ChirpPlan.h"
#include "host/InstanceData.h"

// Transform2D's outcomes. A stop also leaves userCanceledErr in the result word.
enum : int {
  TransformDone = 0,
  TransformNoMemory = 1,
  TransformStopped = 2,
};

// Lines between two stop polls: often enough for the dialog to feel
// responsive, rarely enough to cost nothing.
constexpr int32_t StopPollInterval = 200;

// The render holds float buffers for this many planes; the rest pass through.
constexpr int MaxPlaneBuffers = 8;

// Where the samples of workRect lie in the host's buffers.
struct SampleLayout {
  const unsigned char* inData;
  ptrdiff_t inRowBytes;
  ptrdiff_t inColumnBytes;
  unsigned char* outData;
  ptrdiff_t outRowBytes;
  ptrdiff_t outColumnBytes;
  int32_t top;
  int32_t left;
  int32_t width;
  int32_t height;
  int32_t planes;
  int32_t bytesPerSample;  // 1 or 2
};

int BytesPerSample(int16 imageMode);
// How many leading planes hold colour and are transformed.
int TransformedPlaneCount(int16 imageMode, int planes);
SampleLayout LayoutOf(const InstanceData* instance);

// Converts the samples of planes 0 .. bufferCount - 1 to floats, row-major.
void ReadPlanes(const SampleLayout& layout, float* const* buffers, int bufferCount);
// Stores every plane into outData: planes below bufferCount from their
// buffers, the others copied from inData. Values are clamped to the sample
// range (negative ones to 0).
void WritePlanes(const SampleLayout& layout, const float* const* buffers, int bufferCount);
// The sample stored for plane value v: v x ceiling rounded half away from
// zero, then clamped to 0 .. ceiling.
int32_t SampleFromFloat(float value, int32_t ceiling);

// re[k] = (|im[k]| + |re[k]|) x brightness x 20, in double precision.
void StoreMagnitude(float* re, const float* im, size_t count, int brightness);

// Transforms one line of plan->length samples; with centre set, the odd
// samples are negated before and after, which shifts the zero frequency to
// the middle.
void TransformLine(ChirpPlan* plan, int centre, int inverse, float* re, float* im);
// Transforms `lines` consecutive lines of `length` samples with one plan,
// polling for a stop at lines 0, 200, 400, ... A length of 1 is the identity.
int TransformLines(InstanceData* instance, int centre, int inverse, int32_t length,
                   int32_t lines, float* re, float* im);

// Fills lines first .. first + count - 1 of a row pass just before they are
// transformed.
struct LineSource {
  void (*read)(const void* context, int32_t first, int32_t count);
  const void* context;
};

// Takes each strip of neighbouring lines of a pass over columns once it is
// transformed, while it is still in the cache; the strip is not copied back,
// so the planes keep what the row pass left in them: lines first
// .. first + count - 1, element r of line first + c at re[r x stride + c]
// and im[r x stride + c]. Not called for lines of one element, which have
// no transform and no strip.
struct StripSink {
  void (*take)(void* context, int32_t first, int32_t count, const float* re, const float* im,
               ptrdiff_t stride);
  void* context;
};

// TransformLines with the active vector kernel, over lines anywhere in the
// planes: line i starts at i x lineStride, its element j lies j x
// elementStride further. Polls at the same lines as TransformLines. With
// imaginaryZero, the lines' imaginary parts are taken as zero, not read.
// A source, for a pass over rows, fills each group of lines after its poll;
// a sink, for a pass over columns, takes each strip. Without an instance the
// pass never polls.
int TransformLinePass(InstanceData* instance, int centre, int inverse, int32_t length,
                      int32_t lines, float* re, float* im, ptrdiff_t lineStride,
                      ptrdiff_t elementStride, bool imaginaryZero = false,
                      const LineSource* source = nullptr, const StripSink* sink = nullptr);

// A colour plane of w x h samples (row-major) replaced by its centred
// magnitude spectrum, the imaginary buffer cleared first; the brightness is
// read at the magnitude step. noErr, userCanceledErr or memFullErr.
OSErr TransformColourPlane(InstanceData* instance, int32_t w, int32_t h, float* plane,
                           float* imaginary);

// ReadPlanes of one plane and TransformColourPlane with a vector kernel: the
// plane's rows are read into `plane` inside the row pass, and its samples
// (w x h x bytesPerSample bytes, row-major) are made strip by strip within
// the column pass, which leaves in plane and imaginary the floats of the
// row pass.
OSErr TransformColourPlaneToSamples(InstanceData* instance, const SampleLayout& layout, int p,
                                    float* plane, float* imaginary, unsigned char* samples);

// True when the dialog or the host wants the computation to stop.
bool StopRequested(InstanceData* instance);
// Whether the stop that StopRequested last reported came from the dialog.
bool LastStopFromPreview();
void SetResult(InstanceData* instance, OSErr result);
