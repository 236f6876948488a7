// A filter that does nothing and succeeds, exported under PROBE_ENTRY; with
// the property lists beside it, it shows what filterhost makes of them.
#include <cstdint>

#include "api/PluginApi.h"

extern "C" __declspec(dllexport) void PSAPI PROBE_ENTRY(int16 selector, void* record, intptr_t* data,
                                                        int16* result) {
  (void)selector;
  (void)record;
  (void)data;
  *result = 0;
}
