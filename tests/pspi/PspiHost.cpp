/*
 * Loads the plug-in module afresh for each run, drives its entry point through the selectors and
 * copies the pixels it renders back into the test's image. The plug-in reaches the host through
 * free callback functions, which find the running host in `current`, set by Run. Deliver answers
 * both Run's own loop and the plug-in's advanceState, so both get newly made buffers. The data
 * slot and the bytes of the parameter handle outlive the module in `memory`, and the next run
 * hands them back.
 */
#include "PspiHost.h"

#include <cstdio>
#include <cstring>
#include <set>

#include "resources/ResourceIds.h"

PspiHost* PspiHost::current = nullptr;

namespace {

typedef void(PSAPI* PluginEntry)(int16 selector, void* record, intptr_t* data, int16* result);

constexpr OSType gimpSignature = 0x47494D50;  // 'GIMP'

// The handles that the suite made and has not disposed of.
std::set<Handle>& SuiteHandles() {
  static std::set<Handle> made;
  return made;
}

Handle PSAPI NewHandle(int32 size) {
  // A negative size would turn into a huge one in the cast to size_t.
  if (size < 0) return nullptr;
  auto handle = static_cast<Handle>(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size_t(size)));
  if (handle != nullptr) SuiteHandles().insert(handle);
  return handle;
}

// Frees only what NewHandle made and nobody has disposed of yet. Null, a second disposal or a
// handle from elsewhere erases nothing and so does nothing, which Run relies on when it clears up.
void PSAPI DisposeHandle(Handle handle) {
  if (SuiteHandles().erase(handle) != 0) GlobalFree(handle);
}

int32 PSAPI GetSize(Handle handle) { return int32(GlobalSize(handle)); }

OSErr PSAPI SetSize(Handle handle, int32 size) {
  return size >= 0 && GlobalReAlloc(handle, size_t(size), GMEM_MOVEABLE | GMEM_ZEROINIT) != nullptr
             ? noErr
             : memFullErr;
}

Ptr PSAPI Lock(Handle handle, Boolean) { return static_cast<Ptr>(GlobalLock(handle)); }
void PSAPI Unlock(Handle handle) { GlobalUnlock(handle); }

Boolean PSAPI Abort() { return false; }
void PSAPI Progress(int32, int32) {}
OSErr PSAPI Advance() { return PspiHost::current->Deliver(); }

OSErr PSAPI Display(const PSPixelMap* map, const VRect* source, int32, int32, void*) {
  return PspiHost::current->Draw(map, source);
}

// A modal dialog's loop sends its owner WM_ENTERIDLE when its queue runs empty, with the dialog's
// window in lParam. That is how the host gets to act while the plug-in's dialog blocks Run.
LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ENTERIDLE && PspiHost::current != nullptr)
    PspiHost::current->Idle(reinterpret_cast<HWND>(lParam));
  return DefWindowProcA(window, message, wParam, lParam);
}

bool EmptyRect(const Rect& r) { return r.top >= r.bottom || r.left >= r.right; }

}  // namespace

// Writes the slot in hex and the byte count in decimal, then two hex digits a byte: slot 0x1f0
// with bytes 0x50 and 0x00 gives "1f0 2" and, on the next line, "5000".
bool PspiMemory::Save(const std::string& path) const {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  std::fprintf(file, "%llx %u\n", static_cast<unsigned long long>(slot), unsigned(parameters.size()));
  // Without the cast a negative char would be sign-extended and print eight digits, ffffffa5 for
  // 0xA5, which Load would read as four bytes.
  for (char byte : parameters) std::fprintf(file, "%02x", unsigned(static_cast<unsigned char>(byte)));
  return std::fclose(file) == 0;
}

// Once the file is open, slot and parameters are overwritten even if the reading then fails, so
// their values count only when this returns true.
bool PspiMemory::Load(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  unsigned long long value = 0;
  unsigned size = 0;
  bool read = std::fscanf(file, "%llx %u", &value, &size) == 2;
  slot = intptr_t(value);
  parameters.clear();
  for (unsigned i = 0; read && i < size; ++i) {
    unsigned byte = 0;
    read = std::fscanf(file, "%2x", &byte) == 1;
    parameters.push_back(char(byte));
  }
  std::fclose(file);
  return read;
}

PspiHost::PspiHost(std::string path) : pluginPath(std::move(path)) {
  handles = HandleProcs{1, 8, NewHandle, DisposeHandle, GetSize, SetSize, Lock, Unlock, nullptr, DisposeHandle};
  WNDCLASSA ownerClass{};
  ownerClass.lpfnWndProc = OwnerProc;
  ownerClass.hInstance = GetModuleHandleA(nullptr);
  ownerClass.lpszClassName = "PspiHostOwner";
  // For a second host in the same process this fails because the class exists already, and
  // CreateWindowA then uses the class of the first.
  RegisterClassA(&ownerClass);
  owner = CreateWindowA("PspiHostOwner", "GIMP", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                        GetModuleHandleA(nullptr), nullptr);
  platform.hwnd = reinterpret_cast<intptr_t>(owner);
}

PspiHost::~PspiHost() {
  if (owner != nullptr) DestroyWindow(owner);
  if (current == this) current = nullptr;
}

void PspiHost::FillRecord(Rect selection) {
  // Starting from an empty record leaves the request rectangles empty and the data pointers null
  // until the plug-in asks for something.
  record = FilterRecord{};
  const PspiImage& i = *image;
  record.abortProc = Abort;
  record.progressProc = Progress;
  record.imageSize = Point{int16(i.height), int16(i.width)};
  record.wholeSize = record.imageSize;
  // The transparency plane counts among the planes.
  record.planes = int16(i.Planes());
  record.filterRect = selection;
  record.floatCoord = Point{selection.top, selection.left};
  record.maxSpace = 1 << 28;
  record.imageMode = i.imageMode;
  // 72.0 in 16.16 fixed point.
  record.imageHRes = record.imageVRes = 72 << 16;
  record.hostSig = gimpSignature;
  record.platformData = &platform;
  record.displayPixels = Display;
  record.advanceState = Advance;
  record.handleProcs = handleSuite ? &handles : nullptr;
  // The three plane counts add up to record.planes: RGB with alpha gives 3 + 1 + 0 = 4, flat RGB 0
  // + 0 + 3 = 3.
  record.inLayerPlanes = record.outLayerPlanes = int16(i.alpha ? i.colourPlanes : 0);
  record.inTransparencyMask = record.outTransparencyMask = int16(i.alpha ? 1 : 0);
  record.inNonLayerPlanes = record.outNonLayerPlanes = int16(i.alpha ? 0 : i.colourPlanes);
  // Interleaved pixels, and column bytes left at 0.
  record.inColumnBytes = record.outColumnBytes = 0;
  record.inPlaneBytes = record.outPlaneBytes = 1;
  record.depth = 8;
}

// Fresh buffers for the request at every delivery, the output prefilled
// with the input.
OSErr PspiHost::Deliver() {
  const PspiImage& i = *image;
  const Rect in = record.inRect;
  const Rect out = record.outRect;
  auto inside = [&](const Rect& r) {
    return EmptyRect(r) || (r.top >= 0 && r.left >= 0 && r.bottom <= i.height && r.right <= i.width);
  };
  const int planes = i.Planes();
  // hi is inclusive, so an image of 4 planes takes 0 to 3 at most. The planes are checked even
  // when the rectangle is empty.
  auto planesFit = [&](int16 lo, int16 hi) { return lo >= 0 && lo <= hi && hi < planes; };
  if (!inside(in) || !inside(out) || !planesFit(record.inLoPlane, record.inHiPlane) ||
      !planesFit(record.outLoPlane, record.outHiPlane))
    return filterBadParameters;
  auto fill = [&](const Rect& r, int16 lo, int16 hi, std::vector<uint8_t>& buffer, int32& rowBytes) {
    const int n = hi - lo + 1;
    const int width = EmptyRect(r) ? 0 : r.right - r.left;
    const int height = EmptyRect(r) ? 0 : r.bottom - r.top;
    std::vector<uint8_t> fresh(size_t(width) * height * n + 1);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        for (int p = 0; p < n; ++p)
          fresh[(size_t(y) * width + x) * n + p] =
              i.pixels[(size_t(r.top + y) * i.width + r.left + x) * planes + lo + p];
    // Rows are packed without padding: a selection 21 pixels wide with 3 planes has rows of 63
    // bytes.
    rowBytes = width * n;
    // The old buffer is still allocated while the new one is made, so the two can't share an
    // address. Run's check that the buffers moved depends on this.
    buffer.swap(fresh);
  };
  fill(in, record.inLoPlane, record.inHiPlane, inBuffer, record.inRowBytes);
  fill(out, record.outLoPlane, record.outHiPlane, outBuffer, record.outRowBytes);
  record.inData = EmptyRect(in) ? nullptr : inBuffer.data();
  record.outData = EmptyRect(out) ? nullptr : outBuffer.data();
  record.maskData = nullptr;
  return noErr;
}

// What the continue left in the output buffer of the request it was given,
// which it has emptied since.
void PspiHost::CopyOutput(Rect out, int16 loPlane, int16 hiPlane) {
  if (EmptyRect(out) || record.outData == nullptr) return;
  PspiImage& i = *image;
  const int planes = i.Planes();
  const int n = hiPlane - loPlane + 1;
  const int width = out.right - out.left;
  for (int y = out.top; y < out.bottom; ++y)
    for (int x = out.left; x < out.right; ++x)
      for (int p = 0; p < n; ++p)
        i.pixels[(size_t(y) * i.width + x) * planes + loPlane + p] =
            outBuffer[(size_t(y - out.top) * width + x - out.left) * n + p];
}

// What a Windows host keeps of a handle: the bytes that GlobalSize and
// GlobalLock give.
void PspiHost::KeepParameters() {
  // Cleared first, so that a run ending without a parameter handle leaves no last values for the
  // next one.
  memory.parameters.clear();
  if (record.parameters == nullptr) return;
  HGLOBAL block = record.parameters;
  const SIZE_T size = GlobalSize(block);
  const char* bytes = static_cast<const char*>(GlobalLock(block));
  if (bytes != nullptr && size > 0) memory.parameters.assign(bytes, bytes + size);
  if (bytes != nullptr) GlobalUnlock(block);
}

OSErr PspiHost::Draw(const PSPixelMap* map, const VRect* source) {
  // Noted before the mode is checked, so that refused modes are listed too.
  drawnModes.push_back(map->imageMode);
  if (map->imageMode != plugInModeGrayScale && map->imageMode != plugInModeRGBColor) return filterBadMode;
  const auto* base = static_cast<const unsigned char*>(map->baseAddr);
  std::vector<uint32_t> canvas;
  for (int32 r = source->top; r < source->bottom; ++r) {
    const unsigned char* row = base + size_t(r - map->bounds.top) * size_t(map->rowBytes);
    for (int32 c = source->left; c < source->right; ++c) {
      const int32 column = c - map->bounds.left;
      if (map->imageMode == plugInModeGrayScale) {
        // The column serves as the byte offset, whatever colBytes says: with gray and alpha
        // interleaved, column 3 reads the alpha of pixel 1.
        const unsigned char v = row[column];
        canvas.push_back(v == 255 ? 0x000034u : uint32_t(v) * 0x010101u);
      } else {
        const unsigned char* pixel = row + size_t(column) * size_t(map->colBytes);
        canvas.push_back(uint32_t(pixel[0]) << 16 | uint32_t(pixel[1]) << 8 | pixel[2]);
      }
    }
  }
  drawings.push_back(std::move(canvas));
  return noErr;
}

// The user: once the dialog has drawn, types the brightness and clicks OK.
void PspiHost::Idle(HWND dialog) {
  if (answered) return;
  if (drawings.empty() && ++idles < 5000) {
    // The posted message makes the queue run empty again, which brings the next WM_ENTERIDLE.
    // After 5000 idles the dialog is answered even if nothing was drawn, so the run can't hang
    // here.
    PostMessageA(dialog, WM_NULL, 0, 0);
    return;
  }
  answered = true;
  // The text is set at once but the OK is only posted, so the dialog has the new brightness before
  // it closes.
  if (!typed.empty()) SetDlgItemTextA(dialog, IDC_BRIGHTNESS_EDIT, typed.c_str());
  PostMessageA(dialog, WM_COMMAND, IDOK, 0);
}

int16 PspiHost::Run(PspiImage& target, Rect selection, bool dialog, const std::string& typedText) {
  current = this;
  image = &target;
  typed = typedText;
  idles = 0;
  answered = false;
  buffersMoved = false;
  HMODULE module = LoadLibraryA(pluginPath.c_str());
  if (module == nullptr) return -1;
  ++loads;
  auto entry = reinterpret_cast<PluginEntry>(reinterpret_cast<void*>(GetProcAddress(module, "PluginMain")));
  FillRecord(selection);
  // The last values: a new movable HGLOBAL holding the bytes kept.
  HGLOBAL restored = nullptr;
  if (!memory.parameters.empty()) {
    // Allocated directly and not through the suite, so DisposeHandle ignores it and Run frees it
    // itself at the end.
    restored = GlobalAlloc(GMEM_MOVEABLE, memory.parameters.size());
    std::memcpy(GlobalLock(restored), memory.parameters.data(), memory.parameters.size());
    GlobalUnlock(restored);
    record.parameters = static_cast<Handle>(restored);
  }
  intptr_t slot = memory.slot;
  int16 failed = 0;
  auto call = [&](int16 selector) {
    // A nonzero start value, so that an entry point that never writes its result counts as failed.
    // After the first failure no further selector is called, and that result is the one returned.
    int16 result = 0x5A5A;
    if (failed == 0) entry(selector, &record, &slot, &result);
    if (failed == 0 && result != noErr) failed = result;
  };
  if (dialog) call(filterSelectorParameters);
  call(filterSelectorPrepare);
  call(filterSelectorStart);
  // No finish follows the last continue.
  for (int guard = 0; guard < 8 && failed == 0 && !(EmptyRect(record.inRect) && EmptyRect(record.outRect));
       ++guard) {
    // Kept only to compare addresses, since Deliver frees the buffer it points into.
    const void* before = record.inData;
    // The buffers move between the start and the continue.
    if (Deliver() != noErr) {
      failed = filterBadParameters;
      break;
    }
    buffersMoved = buffersMoved || record.inData != before;
    // Copied before the call, because the continue may change the record's request while
    // CopyOutput needs the one that the buffer was laid out for.
    const Rect out = record.outRect;
    const int16 loPlane = record.outLoPlane, hiPlane = record.outHiPlane;
    call(filterSelectorContinue);
    if (failed == 0) CopyOutput(out, loPlane, hiPlane);
  }
  // Has to come before the handles are freed below. It also runs after a failed call.
  KeepParameters();
  memory.slot = slot;
  FreeLibrary(module);
  ++frees;
  HMODULE left = nullptr;
  // The flag asks without adding a reference, which would otherwise keep a module that is still
  // there loaded.
  unloaded = !GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, pluginPath.c_str(), &left);
  // If the plug-in replaced the restored handle, its new one goes back through the suite, which
  // frees it only if the suite made it.
  if (record.parameters != restored) DisposeHandle(record.parameters);
  if (restored != nullptr) GlobalFree(restored);
  record.parameters = nullptr;
  current = nullptr;
  return failed;
}
