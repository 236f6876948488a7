// The FilterRecord as a host fills it before each run.
#include "FilterHost.h"

#include "DisplayPixels.h"
#include "HostCallbacks.h"
#include "HostDescriptors.h"
#include "HostHandleSuite.h"

namespace {

FilterHost* current = nullptr;

// Input, output and absolute counts are equal, because the host offers only colour planes and at
// most one transparency plane: RGB with alpha gives 3 and 1.
void SetLayerPlanes(FilterRecord& r, int16 colour, int16 alpha) {
  r.inLayerPlanes = r.outLayerPlanes = r.absLayerPlanes = colour;
  r.inTransparencyMask = r.outTransparencyMask = r.absTransparencyMask = alpha;
  r.inLayerMasks = r.outLayerMasks = r.absLayerMasks = 0;
  r.inInvertedLayerMasks = r.outInvertedLayerMasks = r.absInvertedLayerMasks = 0;
  r.inNonLayerPlanes = r.outNonLayerPlanes = r.absNonLayerPlanes = 0;
}

// Describes host.source, so the source image must be in place before this runs. Without useRect
// the filter rectangle is the whole image.
void SetGeometry(FilterHost& host) {
  FilterRecord& r = host.record;
  const Image& image = host.source;
  r.imageSize = Point{int16(image.height), int16(image.width)};
  r.wholeSize = r.imageSize;
  r.planes = int16(image.Planes());
  r.filterRect = host.settings.useRect ? host.settings.filterRect
                                       : Rect{0, 0, int16(image.height), int16(image.width)};
  r.imageMode = ImageModeOf(image);
  r.depth = image.bitDepth;
  // 72 pixels per inch, as a fixed-point number.
  r.imageHRes = r.imageVRes = 72 * FixedOne;
  r.haveMask = !host.settings.mask.empty();
  r.autoMask = r.haveMask;  // this host blends the result through the mask itself
  r.filterCase = FilterCaseOf(host.settings, image);
  SetLayerPlanes(r, int16(image.colourPlanes), int16(image.hasAlpha ? 1 : 0));
  // Many hosts leave the column strides at 0: pixels interleaved.
  r.inColumnBytes = r.outColumnBytes = 0;
  r.inPlaneBytes = r.outPlaneBytes = image.BytesPerSample();
}

// White is 0xFFFF in the RGBColor fields, which are 16-bit, but 255 in the four-entry arrays,
// which hold 8-bit values.
void SetColours(FilterRecord& r) {
  r.background = RGBColor{0xFFFF, 0xFFFF, 0xFFFF};
  r.foreground = RGBColor{0, 0, 0};
  for (int i = 0; i < 4; ++i) {
    r.backColor[i] = 255;
    r.foreColor[i] = 0;
  }
  // 2 + 1/5, a gamma of 2.2 in fixed point.
  r.monitor.gamma = 2 * FixedOne + FixedOne / 5;
  r.monitor.whiteX = 20495;  // D65 white point, 0.3127 and 0.3290
  r.monitor.whiteY = 21561;
}

// Leaves script.descriptor alone; RunFilter sets it after PrepareRecord returns. The pointer in
// the record has to be set for each run, because PrepareRecord clears the record.
void SetScripting(FilterHost& host) {
  PIDescriptorParameters& s = host.script;
  s.descriptorParametersVersion = 0;
  s.playInfo = host.settings.dialog ? plugInDialogDisplay : plugInDialogDontDisplay;
  s.recordInfo = plugInDialogOptional;
  s.readDescriptorProcs = HostReadDescriptorProcs();
  s.writeDescriptorProcs = HostWriteDescriptorProcs();
  host.record.descriptorParameters = &s;
}

}  // namespace

// Any plane count other than 3 is taken as gray.
int16 ImageModeOf(const Image& image) {
  if (image.bitDepth == 16) return image.colourPlanes == 3 ? plugInModeRGB48 : plugInModeGray16;
  return image.colourPlanes == 3 ? plugInModeRGBColor : plugInModeGrayScale;
}

// 1/2: flat image without/with selection; 4/5: editable transparency.
int16 FilterCaseOf(const HostSettings& settings, const Image& image) {
  // A rectangle counts as a selection even without a mask, so an image with alpha and useRect set
  // gives 5.
  bool selection = settings.useRect || !settings.mask.empty();
  if (image.hasAlpha) return selection ? 5 : 4;
  return selection ? 2 : 1;
}

FilterHost* CurrentHost() { return current; }
void SetCurrentHost(FilterHost* host) { current = host; }

// Clears the record so that nothing but parameters survives from the previous run. The record then
// points into host itself (platform, errorString and script), so the host must stay at the same
// address while the plug-in uses it.
void PrepareRecord(FilterHost& host) {
  FilterRecord& r = host.record;
  Handle parameters = r.parameters;
  r = FilterRecord{};
  r.parameters = parameters;
  r.hostSig = FourCharCode("fhst");
  r.abortProc = HostAbortProc;
  r.progressProc = HostProgressProc;
  r.advanceState = HostAdvanceState;
  r.handleProcs = host.settings.handleSuite ? HostHandleProcs() : nullptr;
  host.platform.hwnd = host.settings.window;
  r.platformData = &host.platform;
  // 256 << 20 is 268435456 bytes, or 256 MB.
  r.maxSpace = r.bufferSpace = 256 << 20;
  r.supportsPadding = true;
  r.dummyPlaneValue = -1;
  r.errorString = &host.errorString;
  r.displayPixels = HostDisplayPixels;
  SetGeometry(host);
  SetColours(r);
  SetScripting(host);
  host.in = Delivery{};
  host.out = Delivery{};
  host.mask = Delivery{};
  // A run that failed midway may have left this true, and its output must not be committed to the
  // new image.
  host.outPending = false;
}
