// The dispatch with a simulated host: the bytes choose the image, its mode
// and planes, the filter rectangle, the strides, the suites and the
// parameter block, the scripted brightness, the dialog's answer and view,
// a stop, and a sequence of selectors. Every call must leave a result word,
// the input buffers unchanged, and nothing allocated once the host has
// freed what it owns; the sanitizers catch any access past a buffer.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <set>

#include "EngineMemoryCounters.h"
#include "SimulatedHost.h"
#include "StandIns.h"
#include "host/PluginMain.h"

namespace {

HandleProcs handleSuite;

// A host handle: the master pointer, then its size, as getSizeProc says it.
struct HostBlock {
  char* data;
  int32 size;
};

// The suite's handles still alive: the host frees them after a run,
// those the plug-in made through the suite among them.
std::set<Handle>& Made() {
  static std::set<Handle> made;
  return made;
}

Handle PSAPI NewHandle(int32 size) {
  if (size < 0 || size > 4096) return nullptr;
  auto* block = new HostBlock{new char[size_t(size > 0 ? size : 1)](), size};
  Made().insert(&block->data);
  return &block->data;
}
void PSAPI DisposeHandle(Handle h) {
  if (Made().erase(h) == 0) return;
  auto* block = reinterpret_cast<HostBlock*>(h);
  delete[] block->data;
  delete block;
}
int32 PSAPI GetSize(Handle h) { return reinterpret_cast<HostBlock*>(h)->size; }
OSErr PSAPI SetSize(Handle, int32) { return memFullErr; }
Ptr PSAPI Lock(Handle h, Boolean) { return *h; }
void PSAPI Unlock(Handle) {}

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "fuzz_dispatch: %s\n", what);
  std::abort();
}

int16 Selector(FuzzedDataProvider& data) {
  static const int16 odd[] = {-1, 6, 7, 32767, -32768};
  const int kind = data.ConsumeIntegralInRange(0, 9);
  return kind < 6 ? int16(kind) : odd[data.ConsumeIntegralInRange(0, 4)];
}

void Prepare(FuzzedDataProvider& data, SimulatedHost& host, HostBlock* purged) {
  FilterRecord& r = host.record;
  r.filterRect = Rect{data.ConsumeIntegral<int16>(), data.ConsumeIntegral<int16>(),
                      data.ConsumeIntegral<int16>(), data.ConsumeIntegral<int16>()};
  if (data.ConsumeBool()) r.filterRect = Rect{0, 0, int16(host.height), int16(host.width)};
  r.haveMask = data.ConsumeBool();
  r.autoMask = data.ConsumeBool();
  r.inTransparencyMask = data.ConsumeBool() ? 1 : 0;
  host.strideExtra = data.ConsumeIntegralInRange<int32>(-8, 8);
  host.bottomUp = data.ConsumeBool();
  host.columnBytes = data.ConsumeIntegralInRange<int32>(-2, 26);
  host.stopAtAbortCall = data.ConsumeIntegralInRange(0, 30);
  if (data.ConsumeBool()) {
    handleSuite = HandleProcs{1, data.ConsumeIntegralInRange<int16>(0, 8), NewHandle, DisposeHandle,
                              GetSize, SetSize, Lock, Unlock, nullptr, nullptr};
    r.handleProcs = &handleSuite;
  }
  switch (data.ConsumeIntegralInRange(0, 3)) {
    case 1: {
      // The host's own, of any size: its suite may tell it, and where
      // nothing does the sanitizer's shadow tells the plug-in's stand-in.
      r.parameters = NewHandle(data.ConsumeIntegralInRange(0, 4));
      break;
    }
    case 2: r.parameters = &purged->data; break;
    default: break;
  }
  StandInDialog& dialog = StandInDialogs();
  dialog.confirm = data.ConsumeBool();
  dialog.proxy = Rect{0, 0, data.ConsumeIntegralInRange<int16>(0, 200),
                      data.ConsumeIntegralInRange<int16>(0, 200)};
  dialog.zoomLevel = data.ConsumeIntegral<int16>();
  dialog.panRows = data.ConsumeIntegralInRange(-5000, 5000);
  dialog.panColumns = data.ConsumeIntegralInRange(-5000, 5000);
  dialog.brightness = data.ConsumeIntegral<int16>();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  FuzzedDataProvider data(bytes, size);
  ResetStandIns();
  const int16 mode = data.ConsumeBool() ? data.ConsumeIntegral<int16>()
                                        : int16(data.ConsumeIntegralInRange(0, 15));
  const int planes = data.ConsumeIntegralInRange(0, 12);
  const int width = data.ConsumeIntegralInRange(1, 40);
  const int height = data.ConsumeIntegralInRange(1, 40);
  HostBlock purged{nullptr, 2};
  {
    SimulatedHost host(&PluginMain, width, height, planes, mode);
    Prepare(data, host, &purged);
    const int count = data.ConsumeIntegralInRange(1, 10);
    for (int i = 0; i < count; ++i) {
      if (host.Call(Selector(data)) == 0x5A5A) Fail("no result word");
      if (host.inChanged) Fail("the input changed");
    }
    // The suite's handles are the host's to free, the parameter block the
    // plug-in made through it among them; blocks of the plug-in's own
    // format go with the host's Release.
    if (Made().count(host.record.parameters) != 0 || host.record.parameters == &purged.data)
      host.record.parameters = nullptr;
    while (!Made().empty()) DisposeHandle(*Made().begin());
  }
  if (EngineBlocksLive() != 0) Fail("engine blocks left");
  if (SystemBlocksLive() != 0) Fail("system blocks left");
  return 0;
}
