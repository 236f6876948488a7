#include <cstring>

#include "api/HostRequest.h"
#include "api/ImageMode.h"
#include "engine/records/RecordRender.h"
#include "preview/PreviewComposition.h"
#include "preview/PreviewNumbers.h"
#include "preview/PreviewSamples.h"
#include "preview/ViewGeometry.h"

namespace {

// Where the image lands along one proxy axis.
struct AxisPlacement {
  int offset;  // first filled proxy index
  int count;   // number of filled proxy indices
  int start;   // source index shown at the first filled one
};

// Everything the composition takes from the view, read once: the render lets
// the dialog's handlers change the view fields while it runs.
struct Composition {
  int width, height;  // of the proxy
  int planes, np, bytesPerSample;
  bool transparent;
  int zoom, repeat;
  Rect visible;
  AxisPlacement rows, columns;
};

// When the view is larger than the image, the image is centred in the proxy
// and sampled from its first row or column.
AxisPlacement PlaceAxis(int visibleLow, int visibleHigh, int size, int proxy, double factor) {
  if (visibleHigh - visibleLow <= size) return {0, proxy, visibleLow};
  int64 filled = RoundedToInt64(double(size) / factor);
  if (filled < 0) filled = 0;
  if (filled > proxy) filled = proxy;
  return {int(Halved(proxy - filled)), int(filled), 0};
}

Composition ReadComposition(const InstanceData* instance) {
  const FilterRecord* record = instance->filterRecord;
  Composition g;
  g.width = ProxyWidth(instance);
  g.height = ProxyHeight(instance);
  g.planes = record->planes;
  g.transparent = instance->hasTransparency != 0;
  g.np = g.planes + (g.transparent ? 1 : 0);
  g.bytesPerSample = BytesPerSample(record->imageMode);
  g.zoom = instance->zoomLevel;
  const double factor = ZoomFactor(instance);
  g.repeat = int(RoundedToInt64(1.0 / factor));
  VisibleSourceRect(instance, &g.visible);
  g.rows = PlaceAxis(g.visible.top, g.visible.bottom, record->imageSize.v, g.height, factor);
  g.columns = PlaceAxis(g.visible.left, g.visible.right, record->imageSize.h, g.width, factor);
  return g;
}

// Zoomed in, each source pixel fills a block of repeat x repeat proxy pixels;
// otherwise the proxy takes every zoom-th pixel from the start.
int SourceIndex(const Composition& g, const AxisPlacement& axis, int i) {
  return g.repeat >= 2 ? axis.start + i / g.repeat : axis.start + i * g.zoom;
}

struct Sources {
  const void* in;
  int32 inRowBytes;
  const void* src;
  int32 srcRowBytes;
  const unsigned char* mask;  // null when the host has no selection mask
  int32 maskRowBytes;
  bool blend;
  const unsigned char* transparency;
  int imageWidth;
};

Sources SourcesOf(const InstanceData* instance, const Composition& g, bool spectrum) {
  const FilterRecord* record = instance->filterRecord;
  Sources s;
  s.in = record->inData;
  s.inRowBytes = record->inRowBytes;
  s.src = spectrum ? record->outData : record->inData;
  s.srcRowBytes = spectrum ? record->outRowBytes : record->inRowBytes;
  s.mask = record->haveMask ? static_cast<const unsigned char*>(record->maskData) : nullptr;
  s.maskRowBytes = record->maskRowBytes;
  // 16-bit hosts blend whenever they have a mask; 8-bit ones only on autoMask.
  s.blend = record->haveMask && (g.bytesPerSample == 2 || record->autoMask);
  s.transparency = instance->transparencyCopy;
  s.imageWidth = record->imageSize.h;
  return s;
}

void ComposePixel(const Composition& g, const Sources& s, int r, int c, unsigned char* pixel,
                  unsigned char* mask) {
  const unsigned m = s.mask != nullptr ? s.mask[ptrdiff_t(r) * s.maskRowBytes + c] : 1;
  const int b = g.bytesPerSample;
  for (int p = 0; p < g.planes; ++p) {
    const unsigned src = ReadSample(s.src, s.srcRowBytes, g.planes, b, r, c, p);
    if (s.blend) {
      const unsigned in = ReadSample(s.in, s.inRowBytes, g.planes, b, r, c, p);
      pixel[p] = b == 1 ? Blend8(in, src, m) : Blend16(in, src, m);
    } else {
      pixel[p] = b == 1 ? static_cast<unsigned char>(src) : EightBitOf16(src);
    }
  }
  *mask = static_cast<unsigned char>(m);
  if (g.transparent) pixel[g.planes] = s.transparency[ptrdiff_t(r) * s.imageWidth + c];
}

void ComposeArea(const Composition& g, const Sources& s, InstanceData* instance) {
  for (int y = 0; y < g.rows.count; ++y) {
    const int r = SourceIndex(g, g.rows, y);
    const size_t first = size_t(g.rows.offset + y) * size_t(g.width) + size_t(g.columns.offset);
    unsigned char* pixel = instance->proxyPixels + first * size_t(g.np);
    unsigned char* mask = instance->proxyMask + first;
    for (int x = 0; x < g.columns.count; ++x, pixel += g.np, ++mask)
      ComposePixel(g, s, r, SourceIndex(g, g.columns, x), pixel, mask);
  }
}

// The letterbox bands stay 0: black, mask 0 and, with transparency, clear.
void ClearProxy(const Composition& g, InstanceData* instance) {
  if (g.width <= 0 || g.height <= 0) return;
  const size_t pixels = size_t(g.width) * size_t(g.height);
  std::memset(instance->proxyPixels, 0, pixels * size_t(g.np));
  std::memset(instance->proxyMask, 0, pixels);
}

bool PreviewBuffersPresent(const InstanceData* instance) {
  return instance->proxyPixels != nullptr && instance->proxyMask != nullptr &&
         (instance->hasTransparency == 0 || instance->transparencyCopy != nullptr) &&
         instance->filterRecord->planes >= 0;
}

// The host delivered the whole image and nothing more; a filter area that
// reaches past it must not lead the render outside those buffers.
Rect SpectrumArea(const FilterRecord* record, const Rect& visible) {
  const Rect filtered = FilterAreaInImage(*record);
  Rect area;
  RectIntersection(&area, &visible, &filtered);
  return area;
}

// The spectrum of the visible part of the filter area into outData; true
// when it is there to be shown.
bool RenderVisibleSpectrum(InstanceData* instance, const Rect& visible, PreviewRenderer* renderer) {
  PreviewRenderer local{};
  if (renderer == nullptr) renderer = &local;
  DialogPoll dialog{renderer->poll, false};
  FilterRecord* record = instance->filterRecord;
  const OSErr err = RenderRecordArea(record, SpectrumArea(record, visible), &renderer->workspace,
                                     instance->renderThreads, &dialog);
  // Only a stop asked for by the dialog keeps the buffers: the host's own
  // abort, a failure or a finished render is not followed by another render
  // at once, and its memory goes back. The workers stay, idle, for the
  // renders of the rest of the dialog session.
  if (err != userCanceledErr || !dialog.stopped) ReleaseRenderBuffers(&renderer->workspace);
  // A render without a renderer of the caller's keeps nothing.
  if (renderer == &local) ReleaseRenderWorkspace(&local.workspace);
  SetResultWord(instance, err);
  return err == noErr;
}

// A request that failed leaves these null (InitPreview clears them).
bool HostBuffersPresent(const FilterRecord* record, int full) {
  return record->inData != nullptr && (full == 0 || record->outData != nullptr) &&
         (!record->haveMask || record->maskData != nullptr);
}

// The composition reads whole rows of the image from each buffer.
bool HostBuffersHoldTheImage(const FilterRecord* record, int full) {
  const int buffers = DeliveredInput | (full != 0 ? DeliveredOutput : 0) |
                      (record->haveMask ? DeliveredMask : 0);
  return DeliveryHolds(*record, WholeImage(*record), buffers);
}

}  // namespace

void ReleasePreviewRenderer(PreviewRenderer* renderer) {
  ReleaseRenderWorkspace(&renderer->workspace);
}

void ComposePreview(InstanceData* instance, int full, PreviewRenderer* renderer) {
  if (!PreviewBuffersPresent(instance)) {
    SetResultWord(instance, memFullErr);
    return;
  }
  const Composition g = ReadComposition(instance);
  const FilterRecord* record = instance->filterRecord;
  if (!HostBuffersPresent(record, full)) {
    ClearProxy(g, instance);
    return;
  }
  if (!HostBuffersHoldTheImage(record, full)) {
    ClearProxy(g, instance);
    SetResultWord(instance, filterBadParameters);
    return;
  }
  const bool spectrum = full != 0 && RenderVisibleSpectrum(instance, g.visible, renderer);
  ClearProxy(g, instance);
  ComposeArea(g, SourcesOf(instance, g, spectrum), instance);
}
