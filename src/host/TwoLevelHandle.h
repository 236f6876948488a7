// The plug-in's own handle format: a master record holding the data address
// and then the bytes "OTOF" (8 bytes on x86; 16 on x64, "OTOF" at +8 and 4
// bytes of padding), both system blocks (locked global memory on Windows)
// for the handle's whole life.
#pragma once

#include <cstddef>

#include "api/PluginApi.h"

// A zero-filled handle of the given size, or null when memory runs out.
Handle NewTwoLevelHandle(int32 size);

// True for a handle that NewTwoLevelHandle made: its master record is a
// system block of at least the record's size carrying "OTOF".
bool IsTwoLevelHandle(Handle handle);

// Frees a handle of this format; null and handles of any other shape (the
// host's own) are left alone.
void DisposeTwoLevelHandle(Handle handle);

// The size of the data block of a handle of this format; false for null
// and handles of any other shape.
bool TwoLevelHandleSize(Handle handle, size_t* size);
