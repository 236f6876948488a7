// Handles through the host's handle suite when it is usable, otherwise in
// the plug-in's own format. The suite may be null.
#pragma once

#include "api/PluginApi.h"

bool HandleSuiteUsable(const HandleProcs* suite);

Handle HostNewHandle(const HandleProcs* suite, int32 size);
void HostDisposeHandle(const HandleProcs* suite, Handle handle);
// The data address, or null (also for a null handle).
Ptr HostLockHandle(const HandleProcs* suite, Handle handle);
void HostUnlockHandle(const HandleProcs* suite, Handle handle);
