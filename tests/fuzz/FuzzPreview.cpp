// The preview's geometry and composition: the bytes choose the image (mode,
// planes, size, transparency, mask, filter rectangle), the pane, the zoom,
// the view's centre and a series of pans, zooms and renders. The host
// delivers the whole image in buffers exactly as large as their rows; the
// sanitizers catch any access past them or past the proxy, and nothing
// may stay allocated once the preview's buffers are freed.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "EngineMemoryCounters.h"
#include "api/ImageMode.h"
#include "host/RecordRender.h"
#include "preview/PreviewComposition.h"
#include "preview/ViewGeometry.h"

namespace {

// One run's host-side buffers. The input exists twice, with and without an extra plane, and each
// version has its own stride.
struct Image {
  std::vector<unsigned char> in, transparentIn, out, mask;
  int32 rowBytes = 0, transparentRowBytes = 0;
  bool abort = false;
};

// Deliver and Abort take no arguments, so they reach the current run through these two pointers.
// Both point at locals of the fuzz entry and are set again at the start of each run.
Image* image = nullptr;
FilterRecord* record = nullptr;

OSErr PSAPI Deliver() {
  // The input range reaching above the output range means the extra plane is wanted. With three
  // colour planes, output ends at plane 2 and input at plane 3, which selects the wider buffer.
  const bool raised = record->inHiPlane >= record->outHiPlane + 1;
  record->inData = raised ? image->transparentIn.data() : image->in.data();
  record->inRowBytes = raised ? image->transparentRowBytes : image->rowBytes;
  record->outData = image->out.data();
  record->outRowBytes = image->rowBytes;
  record->maskData = image->mask.data();
  // The mask has one byte per pixel, so its stride is the image width.
  record->maskRowBytes = record->imageSize.h;
  return noErr;
}

Boolean PSAPI Abort() { return image->abort ? 1 : 0; }

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "fuzz_preview: %s\n", what);
  std::abort();
}

// Takes a single input byte however large the buffer, leaving the rest for later choices. Since 29
// is odd, the pattern runs through all 256 values before it repeats.
void Fill(std::vector<unsigned char>* bytes, FuzzedDataProvider& data) {
  const unsigned char seed = data.ConsumeIntegral<unsigned char>();
  for (size_t i = 0; i < bytes->size(); ++i) (*bytes)[i] = static_cast<unsigned char>(seed + i * 29);
}

int dialogStops = 0;
// Returns 1 on calls 3, 6, 9 and so on, so renders are interrupted at varying points.
int StopEveryThird(void*) { return ++dialogStops % 3 == 0 ? 1 : 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  FuzzedDataProvider data(bytes, size);
  FilterRecord r{};
  InstanceData instance{};
  int16 result = 0;
  Parameters parameters{data.ConsumeIntegral<int16>()};
  // The record wants a handle, a pointer to a pointer: master points at the block on the stack,
  // and r.parameters at master.
  char* master = reinterpret_cast<char*>(&parameters);
  Image host;
  image = &host;
  record = &r;
  instance.result = &result;
  instance.filterRecord = &r;
  const int16 modes[] = {plugInModeGrayScale, plugInModeRGBColor, plugInModeGray16, plugInModeRGB48,
                         plugInModeCMYKColor};
  r.imageMode = modes[data.ConsumeIntegralInRange(0, 4)];
  r.planes = data.ConsumeIntegralInRange<int16>(0, 9);
  // A thin image may reach 32767 along one side but is 1 pixel along the other, which tests
  // extreme coordinates without huge buffers. Other images are at most 48 by 48.
  const bool thin = data.ConsumeBool();
  r.imageSize = Point{data.ConsumeIntegralInRange<int16>(1, thin ? 32767 : 48),
                      data.ConsumeIntegralInRange<int16>(1, thin ? 1 : 48)};
  if (data.ConsumeBool()) std::swap(r.imageSize.v, r.imageSize.h);
  // Any four values, so the rectangle may be empty, inverted or outside the image.
  r.filterRect = Rect{data.ConsumeIntegral<int16>(), data.ConsumeIntegral<int16>(),
                      data.ConsumeIntegral<int16>(), data.ConsumeIntegral<int16>()};
  r.haveMask = data.ConsumeBool();
  r.autoMask = data.ConsumeBool();
  r.isFloating = data.ConsumeBool();
  r.parameters = &master;
  r.advanceState = &Deliver;
  r.abortProc = &Abort;
  // Only images of one or three planes can have transparency; for others the && stops before a
  // choice is consumed.
  instance.hasTransparency = (r.planes == 1 || r.planes == 3) && data.ConsumeBool() ? 1 : 0;
  const int b = BytesPerSample(r.imageMode);
  host.rowBytes = int32(r.imageSize.h) * r.planes * b;
  // One more sample per pixel: at one byte per sample, 10 pixels of 3 planes take 30 bytes a row,
  // and 40 here.
  host.transparentRowBytes = int32(r.imageSize.h) * (r.planes + 1) * b;
  host.in.resize(size_t(host.rowBytes) * r.imageSize.v);
  host.transparentIn.resize(size_t(host.transparentRowBytes) * r.imageSize.v);
  host.out.resize(host.in.size());
  host.mask.resize(size_t(r.imageSize.h) * r.imageSize.v);
  Fill(&host.in, data);
  Fill(&host.transparentIn, data);
  Fill(&host.mask, data);
  // Either side may be 0, giving an empty pane.
  instance.proxyRect = Rect{0, 0, data.ConsumeIntegralInRange<int16>(0, 160),
                            data.ConsumeIntegralInRange<int16>(0, 160)};
  PreviewRenderer renderer{&RenderRecordArea, data.ConsumeBool() ? &StopEveryThird : nullptr,
                           nullptr, {}};
  // If allocation fails the steps are skipped, yet both release calls below still run and must
  // cope with that state.
  if (AllocPreviewBuffers(&instance) == noErr) {
    InitPreview(&instance);
    // Set after InitPreview so that the fuzzed zoom is the one in force. It may be any int16, far
    // outside a sensible range.
    instance.zoomLevel = data.ConsumeIntegral<int16>();
    const int steps = data.ConsumeIntegralInRange(1, 8);
    for (int i = 0; i < steps; ++i) {
      switch (data.ConsumeIntegralInRange(0, 4)) {
        case 0: PanBy(&instance, data.ConsumeIntegral<int16>(), data.ConsumeIntegral<int16>()); break;
        // The sum is cut back to int16, so 32767 + 3 becomes -32766.
        case 1: instance.zoomLevel = int16(instance.zoomLevel + data.ConsumeIntegralInRange(-3, 3)); break;
        // The flag holds for later renders until this step is drawn again.
        case 2: host.abort = data.ConsumeBool(); break;
        // Takes both 3 and 4, so rendering gets two of the five draws.
        default: ComposePreview(&instance, data.ConsumeBool() ? 1 : 0, &renderer); break;
      }
      Rect visible;
      // Run after each step, so a view that was panned or zoomed but not rendered is computed too.
      // The result is unused; the call itself is the test.
      VisibleSourceRect(&instance, &visible);
    }
  }
  ReleasePreviewRenderer(&renderer);
  FreePreviewBuffers(&instance);
  // Counted only after both releases, as renderer and instance may each hold engine blocks until
  // then.
  if (EngineBlocksLive() != 0) Fail("engine blocks left");
  return 0;
}
