// The host's own handle suite. Its handles are not global memory and carry
// no "OTOF", so a plug-in that took them for its own would show it.
#pragma once

#include "api/PluginApi.h"

// The suite of version 1 with all 8 procedures.
HandleProcs* HostHandleProcs();

// A host handle holding a copy of size bytes of data (data may be null).
Handle NewHostHandle(const void* data, int32 size);
// True for a handle this suite made and has not yet disposed of.
bool IsHostHandle(Handle handle);
int32 HostHandleSize(Handle handle);
void DisposeHostHandle(Handle handle);
// Handles the plug-in disposed of that this suite did not hold.
int StrayDisposals();
// Disposes of every handle still alive.
void DisposeAllHostHandles();
