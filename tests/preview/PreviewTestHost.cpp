/*
 * Plays the host for the preview tests: it owns the filter record, the instance and the image
 * buffers, and answers the plug-in's callbacks from them. The callbacks get no context argument,
 * so they find their host through the static current pointer, which allows one live
 * PreviewTestHost at a time. A test calls SetImage, adjusts the record, then Stage, and reads the
 * composed proxy back with Pixel and Mask.
 */
#include "PreviewTestHost.h"

#include <gtest/gtest.h>

#include "api/ImageMode.h"
#include "host/RecordRender.h"
#include "preview/PreviewComposition.h"

PreviewTestHost* PreviewTestHost::current = nullptr;

void ExpectRect(const Rect& actual, const Rect& expected) {
  EXPECT_EQ(actual.top, expected.top);
  EXPECT_EQ(actual.left, expected.left);
  EXPECT_EQ(actual.bottom, expected.bottom);
  EXPECT_EQ(actual.right, expected.right);
}

namespace {

OSErr PSAPI AdvanceState() {
  PreviewTestHost* host = PreviewTestHost::current;
  FilterRecord& record = host->record;
  // Taken before the push below, so it is this call's index into advanceResults; calls past the
  // end of that list succeed.
  const size_t call = host->planesSeen.size();
  host->planesSeen.push_back(record.planes);
  host->inHiPlaneSeen.push_back(record.inHiPlane);
  host->outHiPlaneSeen.push_back(record.outHiPlane);
  host->resultWordSeen.push_back(host->resultWord);
  const OSErr result = call < host->advanceResults.size() ? host->advanceResults[call] : OSErr(noErr);
  // A failing host leaves whatever the pointers held; the plug-in must not trust them.
  if (result == noErr) {
    // More planes than the image has means the transparency request: 4 asked of a 3-plane image
    // delivers transparentIn.
    const bool raised = record.planes > host->in.planes;
    record.inData = raised ? host->transparentIn.bytes.data() : host->in.bytes.data();
    record.inRowBytes = raised ? host->transparentIn.rowBytes : host->in.rowBytes;
    record.outData = host->out.bytes.data();
    record.outRowBytes = host->out.rowBytes;
    record.maskData = host->mask.data();
    record.maskRowBytes = host->maskRowBytes;
  }
  return result;
}

Boolean PSAPI TestAbort() {
  PreviewTestHost* host = PreviewTestHost::current;
  ++host->abortCalls;
  // Runs before the answer is read, so the hook can still change abortAnswer for this very poll.
  if (host->onAbortPoll != nullptr) host->onAbortPoll(host);
  return host->abortAnswer;
}

void PSAPI TestProgress(int32, int32) {}

}  // namespace

PreviewTestHost::PreviewTestHost() {
  current = this;
  instance.result = &resultWord;
  instance.filterRecord = &record;
  record.advanceState = AdvanceState;
  record.abortProc = TestAbort;
  record.progressProc = TestProgress;
  record.parameters = &parameterMaster;
  renderer.render = &RenderRecordArea;
  SetProxy(100, 100);
}

PreviewTestHost::~PreviewTestHost() {
  FreePreviewBuffers(&instance);
  ReleasePreviewRenderer(&renderer);
  current = nullptr;
}

// Resets the filter area, the buffers and the mask, so a test's own changes to them must come
// afterwards.
void PreviewTestHost::SetImage(int rows, int columns, int planes, int16 imageMode) {
  const int b = BytesPerSample(imageMode);
  record.imageMode = imageMode;
  record.imageSize = {int16(rows), int16(columns)};
  record.planes = int16(planes);
  record.filterRect = {0, 0, int16(rows), int16(columns)};
  in.Reset(rows, columns, planes, b);
  out.Reset(rows, columns, planes, b);
  transparentIn.Reset(rows, columns, planes + 1, b);
  // Five bytes of padding per row make stride and width differ: 17 columns give a stride of 22.
  maskRowBytes = columns + 5;
  mask.assign(size_t(maskRowBytes) * size_t(rows), 0);
}

void PreviewTestHost::SetMask(unsigned value) {
  // Goes row by row over the image's columns alone; the padding keeps its 0.
  for (int r = 0; r < in.rows; ++r)
    std::memset(mask.data() + size_t(r) * size_t(maskRowBytes), int(value), size_t(in.columns));
}

void PreviewTestHost::SetProxy(int width, int height) {
  // The origin is off zero on both axes: 100 x 100 becomes {10, 20, 110, 120}.
  instance.proxyRect = {10, 20, int16(10 + height), int16(20 + width)};
}

void PreviewTestHost::SetView(int16 zoom, double centreRow, double centreColumn) {
  instance.zoomLevel = zoom;
  instance.centreRow = centreRow;
  instance.centreColumn = centreColumn;
}

OSErr PreviewTestHost::Stage() {
  // A failed allocation ends here, before the host is asked for anything.
  if (AllocPreviewBuffers(&instance) != noErr) return memFullErr;
  return InitPreview(&instance);
}

int PreviewTestHost::ProxyBytesPerPixel() const {
  // This is the packing of the pixels, not the buffer's size, which has room for planes + 1 bytes
  // in either case.
  return record.planes + (instance.hasTransparency != 0 ? 1 : 0);
}

unsigned char PreviewTestHost::Pixel(int y, int x, int byte) const {
  const int np = ProxyBytesPerPixel();
  // With 3 planes, transparency and a width of 100, Pixel(50, 50, 0) reads byte (50 * 100 + 50) *
  // 4 = 20200. The buffer must exist and the coordinates lie inside the proxy; nothing is checked
  // here.
  return instance.proxyPixels[(size_t(y) * ProxyWidth() + x) * np + byte];
}

unsigned char PreviewTestHost::Mask(int y, int x) const {
  return instance.proxyMask[size_t(y) * ProxyWidth() + x];
}
