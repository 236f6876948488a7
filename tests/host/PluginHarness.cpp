/*
 * Plays the host for the plug-in tests: it loads the DLL, describes a small gray image in a
 * FilterRecord and sends selectors to the entry point. The plug-in calls back through a function
 * pointer that carries no context, so SetUp stores the running fixture in a file-level pointer for
 * Advance, which may therefore be called only between SetUp and TearDown. Each delivery copies the
 * requested part of the image into fresh buffers and points the record at them. Slot and record
 * persist from one call to the next within a test.
 */
#include "PluginHarness.h"

#include <windows.h>

#include <cstring>

#include "host/HostKind.h"

namespace {

PluginHarness* current = nullptr;

std::string ExecutablePath() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH - 1);
  return path;
}

bool SameRect(const Rect& a, const Rect& b) { return std::memcmp(&a, &b, sizeof(Rect)) == 0; }

// The filter dialog's preview draws through this; the tests look at no pixels.
OSErr PSAPI DisplayNothing(const PSPixelMap*, const VRect*, int32, int32, void*) { return noErr; }

}  // namespace

PluginEntry LoadedPluginMain() {
  // Loaded at the first call and kept for the whole process; a failure is kept too, as null.
  static PluginEntry entry = [] {
    std::string folder = ExecutablePath();
    // The backslash stays in the folder. Without one, npos + 1 wraps to 0 and a bare file name is
    // left for the loader to find.
    folder.erase(folder.find_last_of('\\') + 1);
    HMODULE module = LoadLibraryA((folder + "Spectravelle.8bf").c_str());
    if (module == nullptr) module = LoadLibraryA((folder + "..\\Spectravelle.8bf").c_str());
    return module == nullptr ? nullptr
                             : reinterpret_cast<PluginEntry>(
                                   reinterpret_cast<void*>(GetProcAddress(module, "PluginMain")));
  }();
  return entry;
}

std::string ExecutableName() { return FileNameOfPath(ExecutablePath().c_str()); }

void PluginHarness::SetUp() {
  ASSERT_NE(LoadedPluginMain(), nullptr) << "Spectravelle.8bf with PluginMain";
  current = this;
  image.resize(size_t(rows) * columns);
  // 251 is prime, so all 60 samples differ and a misplaced one is noticed. Sample 7, for instance,
  // is 259 % 251 = 8.
  for (size_t i = 0; i < image.size(); ++i) image[i] = uint8_t(i * 37 % 251);
  record.imageSize = Point{rows, columns};
  record.wholeSize = Point{0, 0};
  record.planes = 1;
  record.imageMode = plugInModeGrayScale;
  record.filterRect = Rect{0, 0, rows, columns};
  record.inLayerPlanes = 1;
  record.advanceState = Advance;
  record.displayPixels = DisplayNothing;
  record.platformData = &platform;
  record.supportsPadding = true;
  record.maxSpace = record.bufferSpace = 1 << 20;
}

void PluginHarness::TearDown() { current = nullptr; }

void PluginHarness::Call(int16 selector, void* about) {
  // Preset to a marker, so that a call that writes no result is not taken for a success.
  result = unset;
  LoadedPluginMain()(selector, about != nullptr ? about : &record, &data, &result);
}

bool PluginHarness::RequestCleared() const {
  const Rect zero{0, 0, 0, 0};
  return SameRect(record.inRect, zero) && SameRect(record.outRect, zero) &&
         SameRect(record.maskRect, zero);
}

bool PluginHarness::RequestIsFilterRect() const {
  return SameRect(record.inRect, record.filterRect) && SameRect(record.outRect, record.filterRect) &&
         SameRect(record.maskRect, record.filterRect) && record.inLoPlane == 0 &&
         record.inHiPlane == record.planes - 1 && record.outLoPlane == 0 &&
         record.outHiPlane == record.planes - 1 && record.inputRate == FixedOne &&
         record.maskRate == FixedOne;
}

OSErr PSAPI PluginHarness::Advance() {
  // Counted before the outcome is decided, so refused requests count as well.
  ++current->advanceCalls;
  return current->advanceResult != noErr ? current->advanceResult : current->Deliver();
}

// Gray 8-bit: one sample per pixel, rows without padding.
OSErr PluginHarness::Deliver() {
  const Rect& r = record.inRect;
  int width = r.right - r.left, height = r.bottom - r.top;
  // A rectangle with reversed edges has a negative size, which is clamped to 0 before it is turned
  // into a size_t.
  inBuffer.assign(size_t(width > 0 ? width : 0) * (height > 0 ? height : 0), 0);
  for (int y = 0; y < height; ++y)
    std::memcpy(&inBuffer[size_t(y) * width], &image[size_t(r.top + y) * columns + r.left], size_t(width));
  // The output starts as a copy of the input, so pixels the plug-in leaves alone keep their
  // delivered values.
  outBuffer = inBuffer;
  record.inData = inBuffer.data();
  record.outData = outBuffer.data();
  record.inRowBytes = record.outRowBytes = width;
  // The plug-in now works on guarded copies, and inBuffer and outBuffer keep the samples as they
  // were delivered.
  if (guarded) {
    guardedIn = std::make_unique<GuardedBuffer>(inBuffer.size(), guardSide);
    guardedOut = std::make_unique<GuardedBuffer>(outBuffer.size(), guardSide);
    if (!inBuffer.empty()) std::memcpy(guardedIn->data(), inBuffer.data(), inBuffer.size());
    if (!outBuffer.empty()) std::memcpy(guardedOut->data(), outBuffer.data(), outBuffer.size());
    record.inData = guardedIn->data();
    record.outData = guardedOut->data();
  }
  return noErr;
}

std::vector<uint8_t> PluginHarness::DeliveredOutput() const {
  if (!guarded || guardedOut == nullptr) return outBuffer;
  return std::vector<uint8_t>(guardedOut->data(), guardedOut->data() + guardedOut->size());
}
