/*
 * Plays the host's part for a drawn case: Prepare builds the record, image and suites, and Run
 * sends the selectors through Call. The plug-in calls back through free functions that find the
 * host by `active`. Deliver checks the previous buffers, drops them and builds new ones with Fill,
 * which keeps a copy of each block; CheckBuffers compares against that copy, also after each
 * selector. As `active` and `suites` are shared by the file, one host runs at a time.
 */
#include "HostileHost.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "HostileSuites.h"
#include "host/SystemBlocks.h"
#include "host/HostHandles.h"

namespace {

// The advance, abort and progress callbacks carry no context argument, so this is their way to the
// host. Prepare must set it before the plug-in is entered.
HostileHost* active = nullptr;
HostileSuites suites;
constexpr int16 unset = 0x5A5A;
// The record of hosts of the interface's versions 4 to 6.
constexpr size_t OldRecordSize = sizeof(void*) == 4 ? 452 : 556;
// Larger requests are refused as a real host runs out of memory.
constexpr size_t LargestBuffer = size_t(1) << 23;

OSErr PSAPI AdvanceCall() { return active->Deliver(); }
Boolean PSAPI AbortCall() { return active->Abort() ? 1 : 0; }
void PSAPI ProgressCall(int32 done, int32 total) { active->Progress(done, total); }
OSErr PSAPI Display(const PSPixelMap*, const VRect*, int32, int32, void*) { return noErr; }

bool SameRect(const Rect& a, const Rect& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// With 40 bytes of pixels in a row, Padded gives 43, BottomUp -41 and a shortened buffer 20. The
// Short kinds reach the default for the buffers they leave whole.
int32 StrideFor(Strides strides, bool shortHere, int32 row) {
  if (shortHere) return row / 2;
  switch (strides) {
    case Strides::Padded: return row + 3;
    case Strides::BottomUp: return -(row + 1);
    default: return row;
  }
}

}  // namespace

HostileHost::HostileHost(HostilePluginEntry entry, intptr_t* data) : entry(entry), data(data) {
  about.platformData = &platform;
}

HostileHost::~HostileHost() { active = nullptr; }

int HostileHost::BytesPerSample() const {
  return current->mode == plugInModeGray16 || current->mode == plugInModeRGB48 ? 2 : 1;
}

// The count goes up first, so the first call is number 1 and a stopAtAbort of 0 never matches.
// Only the call with the chosen number answers true; later ones answer false again.
bool HostileHost::Abort() { return ++abortCalls == current->stopAtAbort; }

void HostileHost::Progress(int32 done, int32 total) { progress.emplace_back(done, total); }

void HostileHost::Prepare(const HostileCase& c) {
  current = &c;
  active = this;
  // The guard follows the last byte, so touching a field past OldRecordSize in an old record
  // faults at once instead of quietly reading zeros.
  recordMemory = std::make_unique<GuardedBuffer>(c.oldRecord ? OldRecordSize : sizeof(FilterRecord),
                                                 GuardSide::After);
  std::memset(recordMemory->data(), 0, recordMemory->size());
  record = reinterpret_cast<FilterRecord*>(recordMemory->data());
  const int imagePlanes = ImagePlanes() > 0 ? ImagePlanes() : 1;
  image.assign(size_t(c.width) * c.height * imagePlanes * BytesPerSample(), 0);
  for (size_t i = 0; i < image.size(); ++i) image[i] = uint8_t((i * 131 + i / 3 + c.seed) % 251);
  // Samples are little-endian, so the odd bytes are the high ones; clearing their top bit keeps
  // each sample below 32768.
  if (BytesPerSample() == 2 && !c.highSamples)
    for (size_t i = 1; i < image.size(); i += 2) image[i] &= 0x7F;
  FilterRecord& r = *record;
  r.imageSize = Point{int16(c.height), int16(c.width)};
  r.planes = int16(c.planes);
  r.imageMode = c.mode;
  r.filterRect = c.filterRect;
  r.haveMask = c.haveMask;
  r.autoMask = c.haveMask;
  r.inLayerPlanes = int16(c.planes > 0 ? c.planes - (c.transparency ? 1 : 0) : 0);
  r.inTransparencyMask = c.transparency ? 1 : 0;
  r.platformData = &platform;
  r.advanceState = c.noAdvance ? nullptr : &AdvanceCall;
  r.abortProc = c.noAbort ? nullptr : &AbortCall;
  r.progressProc = c.noProgress ? nullptr : &ProgressCall;
  r.displayPixels = c.noDisplay ? nullptr : &Display;
  suites.Prepare(c);
  r.handleProcs = c.handles == Suite::None ? nullptr : &suites.handleProcs;
  r.descriptorParameters = c.descriptors == Suite::None ? nullptr : &suites.descriptor;
  abortCalls = 0;
  anyFailed = false;
  deliveries = 0;
  progress.clear();
  lastContinueResult = 1;
}

void HostileHost::Fill(DeliveredBuffer& buffer, const Rect& rect, int lo, int hi, bool isMask) {
  const HostileCase& c = *current;
  buffer = DeliveredBuffer{};
  buffer.rect = rect;
  const int rows = rect.bottom > rect.top ? rect.bottom - rect.top : 0;
  const int columns = rect.right > rect.left ? rect.right - rect.left : 0;
  buffer.planes = isMask ? 1 : hi - lo + 1;
  const int b = isMask ? 1 : BytesPerSample();
  buffer.row = columns * buffer.planes * b;
  // The buffer's address tells which one it is, so callers must pass the members in, out and mask
  // themselves, not copies.
  const bool shortHere = (c.strides == Strides::ShortIn && &buffer == &in) ||
                         (c.strides == Strides::ShortOut && &buffer == &out) ||
                         (c.strides == Strides::ShortMask && &buffer == &mask);
  buffer.rowBytes = StrideFor(c.strides, shortHere, buffer.row);
  // Three rows of 40 bytes at a stride of 43 take 2 * 43 + 40 = 126 bytes; at a short stride of 20
  // they take 3 * 20 = 60.
  const size_t stride = size_t(buffer.rowBytes < 0 ? -buffer.rowBytes : buffer.rowBytes);
  // The last row ends the block: the guard follows its last pixel. A short
  // stride makes the block as short as the host claims it is.
  const size_t size = rows == 0 || buffer.row == 0
                          ? 0
                          : shortHere ? rows * stride : (rows - 1) * stride + size_t(buffer.row);
  if (size == 0) return;
  buffer.memory = std::make_unique<GuardedBuffer>(size, c.guardBefore ? GuardSide::Before : GuardSide::After);
  unsigned char* block = buffer.memory->data();
  std::memset(block, GuardedBuffer::Canary, size);
  // Bottom-up rows start with row 0 last in memory: three rows at a stride of 41 put it at offset
  // 82, and the negative rowBytes then leads back to the block's start.
  buffer.first = buffer.rowBytes < 0 ? block + (rows - 1) * stride : block;
  const int imagePlanes = ImagePlanes();
  // Short blocks are left out, because rows of full length would run past their end; they get a
  // plain byte pattern below.
  for (int y = 0; y < rows && !shortHere; ++y)
    for (int x = 0; x < columns; ++x)
      for (int p = 0; p < buffer.planes; ++p) {
        unsigned char* at = buffer.first + ptrdiff_t(y) * buffer.rowBytes + (x * buffer.planes + p) * b;
        const int iy = rect.top + y, ix = rect.left + x;
        if (iy < 0 || ix < 0 || iy >= c.height || ix >= c.width) {
          std::memset(at, 255, size_t(b));  // the padding asked for
        } else if (isMask) {
          *at = uint8_t((iy * 7 + ix * 13) % 256);
        } else {
          // For a 16-bit image 10 pixels wide with 4 planes, row 2, column 3, plane 1 lies at ((2
          // * 10 + 3) * 4 + 1) * 2 = byte 186.
          std::memcpy(at, &image[((size_t(iy) * c.width + ix) * imagePlanes + lo + p) * b], size_t(b));
        }
      }
  if (shortHere)
    for (size_t i = 0; i < size; ++i) block[i] = uint8_t(i * 7);
  // Taken once the block is filled, so the copy also holds the canary bytes in the gaps between
  // rows.
  buffer.delivered.assign(block, block + size);
}

OSErr HostileHost::Deliver() {
  ++deliveries;
  // This must come before the buffers are replaced, or writes made since the last delivery would
  // go unseen.
  CheckBuffers("before a delivery");
  const HostileCase& c = *current;
  FilterRecord& r = *record;
  const int imagePlanes = ImagePlanes();
  const bool planesOk = r.inLoPlane >= 0 && r.inHiPlane < imagePlanes && r.outLoPlane >= 0 &&
                        r.outHiPlane < imagePlanes;
  // Counted in 64 bits, with an empty or inverted rectangle as 0. A request of 4000 x 3000 pixels
  // in 3 planes of 8 bits is 36,000,000 bytes, over the limit of 8,388,608, and gets memFullErr.
  const auto bytes = [&](const Rect& rect, int planes) {
    const int64 rows = rect.bottom > rect.top ? rect.bottom - rect.top : 0;
    const int64 columns = rect.right > rect.left ? rect.right - rect.left : 0;
    return uint64_t(rows * columns * (planes > 0 ? planes : 0) * BytesPerSample());
  };
  in = DeliveredBuffer{};
  out = DeliveredBuffer{};
  mask = DeliveredBuffer{};
  // Cleared before the checks below, so that a refused request leaves no pointer to the buffers
  // just freed.
  r.inData = r.outData = r.maskData = nullptr;
  if (!planesOk) return filterBadParameters;
  if (bytes(r.inRect, r.inHiPlane - r.inLoPlane + 1) > LargestBuffer ||
      bytes(r.outRect, r.outHiPlane - r.outLoPlane + 1) > LargestBuffer)
    return memFullErr;
  Fill(in, r.inRect, r.inLoPlane, r.inHiPlane, false);
  Fill(out, r.outRect, r.outLoPlane, r.outHiPlane, false);
  if (c.haveMask) Fill(mask, r.maskRect, 0, 0, true);
  r.inData = in.first;
  r.outData = out.first;
  r.maskData = mask.first;
  r.inRowBytes = in.rowBytes;
  r.outRowBytes = out.rowBytes;
  r.maskRowBytes = mask.rowBytes;
  r.inColumnBytes = r.outColumnBytes = c.columnBytes;
  return noErr;
}

void HostileHost::CheckBuffers(const char* when) {
  for (DeliveredBuffer* buffer : {&in, &mask}) {
    if (buffer->memory == nullptr) continue;
    if (std::memcmp(buffer->memory->data(), buffer->delivered.data(), buffer->delivered.size()) != 0)
      problems.push_back(std::string("a delivered input or mask changed, ") + when);
    if (!buffer->memory->SlackIntact()) problems.push_back(std::string("slack written, ") + when);
  }
  // The plug-in is meant to write the output's pixels, so only the slack and the row gaps are
  // compared here.
  if (out.memory == nullptr) return;
  if (!out.memory->SlackIntact()) problems.push_back(std::string("output slack written, ") + when);
  // The gaps between padded rows belong to no pixel.
  const size_t stride = size_t(out.rowBytes < 0 ? -out.rowBytes : out.rowBytes);
  // With 40 bytes of pixels at a stride of 43, offsets 40 to 42, 83 to 85 and so on are gaps. This
  // holds for bottom-up blocks too, since their rows also start at multiples of the stride. One
  // problem is enough for each check.
  for (size_t at = 0; stride > size_t(out.row) && at < out.delivered.size(); ++at)
    if (at % stride >= size_t(out.row) && out.memory->data()[at] != out.delivered[at]) {
      problems.push_back(std::string("output row padding written, ") + when);
      break;
    }
}

void HostileHost::Call(int16 selector) {
  int16 result = unset;
  entry(selector, selector == filterSelectorAbout ? static_cast<void*>(&about) : record, data, &result);
  lastResult = result;
  if (result != noErr) anyFailed = true;
  if (std::getenv("HOSTILE_TRACE") != nullptr)
    std::printf("  selector %d: %d (deliveries %d, brightness %d)\n", selector, result, deliveries,
                record->parameters && *record->parameters ? reinterpret_cast<Parameters*>(*record->parameters)->brightness : -1);
  if (selector == filterSelectorContinue) lastContinueResult = result;
  if (result == unset) problems.push_back("no result word after selector " + std::to_string(selector));
  CheckBuffers(("after selector " + std::to_string(selector)).c_str());
}

void HostileHost::Run(const HostileCase& c) {
  Prepare(c);
  std::unique_ptr<GuardedBuffer> oneByte;
  char* globalByte = nullptr;
  char* master = nullptr;
  FilterRecord& r = *record;
  if (c.block == Block::Kept) {
    r.parameters = NewTwoLevelHandle(sizeof(Parameters));
    reinterpret_cast<Parameters*>(*r.parameters)->brightness = int16(1 + c.index % 100);
  } else if (c.block == Block::OneByte || c.block == Block::Purged) {
    // A block whose size the plug-in can learn: through a complete suite, or
    // global memory.
    oneByte = std::make_unique<GuardedBuffer>(1, GuardSide::After);
    globalByte = static_cast<char*>(GlobalLock(GlobalAlloc(GMEM_MOVEABLE, 1)));
    char* bytes = HandleSuiteComplete(c.handles) ? reinterpret_cast<char*>(oneByte->data()) : globalByte;
    master = c.block == Block::Purged ? nullptr : bytes;
    r.parameters = HandleSuiteComplete(c.handles) ? suites.Wrap(master, 1) : &master;
  } else if (c.block == Block::Unmeasured) {
    // Neither a suite nor global memory tells this block's size.
    oneByte = std::make_unique<GuardedBuffer>(1, GuardSide::After);
    master = reinterpret_cast<char*>(oneByte->data());
    r.parameters = &master;
    // This has to follow Prepare, which lays the suite out anew. The record points at this same
    // table, so the plug-in finds the null from its first call.
    suites.handleProcs.getSizeProc = nullptr;
  }
  const Handle handed = r.parameters;
  for (int16 selector : c.selectors) Call(selector);
  // As a host: continue while a request stands.
  const Rect zero{0, 0, 0, 0};
  // The plug-in ends its request by zeroing all three rectangles. The limit of four calls keeps
  // one that never does so from looping forever; the check below then reports it.
  for (int i = 0; i < 4 && !(SameRect(r.inRect, zero) && SameRect(r.outRect, zero) &&
                             SameRect(r.maskRect, zero));
       ++i)
    Call(filterSelectorContinue);
  if (!SameRect(r.inRect, zero) || !SameRect(r.outRect, zero) || !SameRect(r.maskRect, zero))
    problems.push_back("the request was not cleared");
  if (oneByte != nullptr && (oneByte->data()[0] != 0 || !oneByte->SlackIntact()))
    problems.push_back("a one-byte parameter block was written");
  // What the host frees at the end: a block of the plug-in's own format.
  if (r.parameters != nullptr && IsTwoLevelHandle(r.parameters)) {
    lastBrightness = reinterpret_cast<Parameters*>(*r.parameters)->brightness;
    // The data goes first, because its address is read through the handle.
    FreeSystemBlock(*r.parameters);
    FreeSystemBlock(r.parameters);
  } else if (r.parameters != handed && suites.Holds(r.parameters)) {
    // Made by the plug-in through the suite, which frees it with the rest.
    lastBrightness = reinterpret_cast<Parameters*>(*r.parameters)->brightness;
  } else {
    // No block at all counts as the default brightness; a block still the host's own has no
    // brightness to read, which INT32_MIN marks.
    lastBrightness = r.parameters == nullptr ? DefaultBrightness : INT32_MIN;
  }
  r.parameters = nullptr;
  if (globalByte != nullptr) GlobalFree(GlobalHandle(globalByte));
  // Kept for last: the brightness above may be read from a suite handle, which this frees.
  suites.ReleaseAll();
}
