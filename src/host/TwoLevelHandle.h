// The plug-in's own handle format: an 8-byte master record holding the data
// address and the bytes "OTOF", both system blocks (locked global memory on
// Windows) for the handle's whole life.
#pragma once

#include <cstddef>

#include "api/PluginApi.h"

// A zero-filled handle of the given size, or null when memory runs out.
Handle NewTwoLevelHandle(int32 size);

// True for a handle that NewTwoLevelHandle made: its master record is a
// system block of at least 8 bytes carrying "OTOF".
bool IsTwoLevelHandle(Handle handle);

// Frees a handle of this format; null and handles of any other shape (the
// host's own) are left alone.
void DisposeTwoLevelHandle(Handle handle);

// The size of the data block of a handle of this format; false for null
// and handles of any other shape.
bool TwoLevelHandleSize(Handle handle, size_t* size);
