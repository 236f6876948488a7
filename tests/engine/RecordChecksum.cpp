/*
 * Renders a FilterRecord by either of two routes with the same signature: a direct call into the
 * render with an InstanceData built here, or, on Windows, the entry point of a loaded DLL. The
 * second route needs LoadChecksumPlugin to have returned true first, since that sets the
 * pluginMain pointer it calls.
 */
#include "RecordChecksum.h"

#include <initializer_list>

#include "api/InstanceData.h"
#include "host/FilterRender.h"

#ifdef _WIN32
#include <windows.h>
#endif

OSErr RenderRecordInProcess(FilterRecord* record) {
  int16 result = noErr;
  InstanceData instance{};
  instance.result = &result;
  instance.filterRecord = record;
  // Only the size of filterRect survives, moved to the origin: top 10, left 20, bottom 30, right
  // 50 gives {0, 0, 20, 30}.
  instance.workRect = Rect{0, 0, int16(record->filterRect.bottom - record->filterRect.top),
                           int16(record->filterRect.right - record->filterRect.left)};
  RenderSpectrum(&instance);
  return result;
}

#ifdef _WIN32
namespace {

typedef void(PSAPI* PluginEntry)(int16 selector, void* record, intptr_t* data, int16* result);
PluginEntry pluginMain = nullptr;

// The buffers lie in the record from the start, and the plug-in asks for the
// whole image, which they hold.
OSErr PSAPI Deliver() { return noErr; }

}  // namespace

bool LoadChecksumPlugin(const char* path) {
  HMODULE module = LoadLibraryA(path);
  if (module == nullptr) return false;
  pluginMain = reinterpret_cast<PluginEntry>(reinterpret_cast<void*>(GetProcAddress(module, "PluginMain")));
  return pluginMain != nullptr;
}

OSErr RenderRecordThroughPlugin(FilterRecord* record) {
  record->advanceState = Deliver;
  intptr_t data = 0;
  int16 result = noErr;
  for (int16 selector : {filterSelectorPrepare, filterSelectorStart, filterSelectorContinue,
                         filterSelectorFinish}) {
    // The same data word goes to each call, so what one selector stores there the next can find;
    // an error ends the sequence.
    pluginMain(selector, record, &data, &result);
    if (result != noErr) break;
  }
  return result;
}
#endif
