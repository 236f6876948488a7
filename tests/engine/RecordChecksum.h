// The checksum cases rendered as a host has them rendered: through a
// FilterRecord that delivers the whole image, by the continue selector's
// render itself or by a plug-in DLL's PluginMain.
#pragma once

#include "api/PluginApi.h"

// Renders what record delivers (its parameter block already holds the
// brightness) and returns the result word.
using RecordRenderer = OSErr (*)(FilterRecord* record);

// The continue selector's render, called directly: what the DLL runs.
OSErr RenderRecordInProcess(FilterRecord* record);

#ifdef _WIN32
// Loads the plug-in DLL at path for RenderRecordThroughPlugin; false when it
// cannot be loaded or has no PluginMain.
bool LoadChecksumPlugin(const char* path);
// prepare, start, continue and finish through the loaded DLL, as a host
// without a dialog runs them.
OSErr RenderRecordThroughPlugin(FilterRecord* record);
#endif
