// The host's entry point, called once for every step of the filter protocol.
#pragma once

#include "api/PluginApi.h"

// record is an AboutRecord for filterSelectorAbout, a FilterRecord otherwise.
extern "C" void PSAPI PluginMain(int16 selector, void* record, intptr_t* data, int16* result);
