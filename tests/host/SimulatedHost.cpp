/*
 * Drives a plug-in entry point selector by selector and answers the requests it leaves in the
 * record. The entry calls back through advanceState, abortProc and progressProc, which carry no
 * host argument, so the callbacks find their host through the static current, set again by Call
 * before every entry. Call also keeps copies of both buffers from before the selector, and
 * CheckInput compares the input with its copy afterwards.
 */
#include "SimulatedHost.h"

#include <cstring>

#include "api/ImageMode.h"
#include "host/HostHandles.h"
#include "host/SystemBlocks.h"

SimulatedHost* SimulatedHost::current = nullptr;

namespace {

// Empty rectangles pass, reversed ones do not.
bool Inside(const Rect& r, int width, int height) {
  return r.top >= 0 && r.left >= 0 && r.bottom <= height && r.right <= width &&
         r.top <= r.bottom && r.left <= r.right;
}

OSErr PSAPI Deliver() {
  SimulatedHost& h = *SimulatedHost::current;
  FilterRecord& r = h.record;
  const Rect& area = r.inRect;
  const int lo = r.inLoPlane, hi = r.inHiPlane;
  // A refused request returns before any buffer or count changes. Input and output must ask for
  // the same planes, starting at plane 0.
  if (!Inside(area, h.width, h.height) || lo != 0 || hi < lo || hi >= h.planes ||
      r.outLoPlane != 0 || r.outHiPlane != hi)
    return filterBadParameters;
  ++h.deliveries;
  const int w = area.right - area.left, rows = area.bottom - area.top;
  const int pixel = (hi - lo + 1) * h.bytesPerSample;
  const int imagePixel = h.planes * h.bytesPerSample;
  const int32 row = w * pixel;
  // A stride shorter than the row comes with a block as short as it says.
  const int32 stride = row + h.strideExtra < 0 ? -(row + h.strideExtra) : row + h.strideExtra;
  const size_t magnitude = size_t(stride);
  const bool fits = magnitude >= size_t(row);
  // The last row has no padding behind it: 3 rows of 10 bytes with a strideExtra of 2 take 2 * 12
  // + 10 = 34 bytes. When the stride is shorter than a row no pixels are copied, and the block
  // keeps its 0x3C filling.
  const size_t size = rows == 0 ? 0 : fits ? (rows - 1) * magnitude + size_t(row) : rows * magnitude;
  h.in.assign(size, 0x3C);
  for (int y = 0; fits && y < rows; ++y)
    for (int x = 0; x < w; ++x)
      std::memcpy(&h.in[size_t(h.bottomUp ? rows - 1 - y : y) * magnitude + size_t(x) * pixel],
                  &h.image[(size_t(area.top + y) * h.width + area.left + x) * imagePixel],
                  size_t(pixel));
  h.out = h.in;
  h.mask.assign(size_t(w) * rows, 200);
  // Bottom up, the top row lies last in memory, so the pointers start there and the negative
  // stride walks back towards the start of the block.
  const size_t first = h.bottomUp && rows > 0 ? (rows - 1) * magnitude : 0;
  r.inData = h.in.empty() ? nullptr : h.in.data() + first;
  r.outData = h.out.empty() ? nullptr : h.out.data() + first;
  r.maskData = r.haveMask && !h.mask.empty() ? h.mask.data() : nullptr;
  r.inRowBytes = r.outRowBytes = h.bottomUp ? -stride : stride;
  r.maskRowBytes = w;
  r.inColumnBytes = r.outColumnBytes = h.columnBytes;
  return noErr;
}

Boolean PSAPI Abort() {
  SimulatedHost& h = *SimulatedHost::current;
  // The count is raised before the comparison, so the first call is 1 and a stopAtAbortCall of 0
  // never matches. Only the one matching call reports a stop.
  return ++h.abortCalls == h.stopAtAbortCall;
}

void PSAPI Progress(int32 done, int32 total) {
  SimulatedHost::current->progress.emplace_back(done, total);
}

}  // namespace

SimulatedHost::SimulatedHost(PluginEntryPoint entry, int width, int height, int planes,
                             int16 imageMode)
    : width(width),
      height(height),
      planes(planes),
      bytesPerSample(BytesPerSample(imageMode)),
      entry(entry) {
  current = this;
  image.resize(size_t(width) * height * planes * bytesPerSample);
  for (size_t i = 0; i < image.size(); ++i) image[i] = uint8_t((i * 37 + i / 7) % 251);
  // 16-bit samples stay within the host's range of 0 .. 32768.
  if (bytesPerSample == 2)
    for (size_t i = 1; i < image.size(); i += 2) image[i] &= 0x7F;
  record.imageSize = Point{int16(height), int16(width)};
  record.planes = int16(planes);
  record.imageMode = imageMode;
  record.filterRect = Rect{0, 0, int16(height), int16(width)};
  record.advanceState = &Deliver;
  record.abortProc = &Abort;
  record.progressProc = &Progress;
}

SimulatedHost::~SimulatedHost() {
  Release();
  current = nullptr;
}

int16 SimulatedHost::Call(int16 selector) {
  current = this;
  // Preset to something other than noErr, so an entry that never writes its result is not taken
  // for a success.
  result = 0x5A5A;
  lastSelector = selector;
  inDelivered = in;
  outBeforeCall = out;
  entry(selector, &record, &data, &result);
  CheckInput();
  return result;
}

void SimulatedHost::CheckInput() {
  // A first delivery, or one of another size during the call, leaves nothing to compare.
  if (!inDelivered.empty() && in.size() == inDelivered.size() && in != inDelivered)
    inChanged = true;
}

int16 SimulatedHost::Run(bool dialog, int continues) {
  // A host ends the run at the first selector that fails.
  if (dialog && Call(filterSelectorParameters) != noErr) return result;
  if (Call(filterSelectorPrepare) != noErr || Call(filterSelectorStart) != noErr) return result;
  const Rect zero{0, 0, 0, 0};
  for (int i = 0; i < continues; ++i) {
    // Both rectangles zeroed mean that no request stands. Finish is also called when the continues
    // run out first.
    if (std::memcmp(&record.inRect, &zero, sizeof zero) == 0 &&
        std::memcmp(&record.outRect, &zero, sizeof zero) == 0)
      break;
    if (Call(filterSelectorContinue) != noErr) return result;
  }
  return Call(filterSelectorFinish);
}

void SimulatedHost::Release() {
  // A handle that is not in the two-level format is only dropped, not freed. The inner block goes
  // first because its address is read from the outer one.
  if (record.parameters != nullptr && IsTwoLevelHandle(record.parameters)) {
    FreeSystemBlock(*record.parameters);
    FreeSystemBlock(record.parameters);
  }
  record.parameters = nullptr;
  FreeSystemBlock(reinterpret_cast<void*>(data));
  // Cleared so that the destructor's Release after an explicit one does not free the block twice.
  data = 0;
}
