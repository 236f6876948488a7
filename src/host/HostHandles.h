// Handles: the plug-in's own format, and the layer that uses the host's
// handle suite when it is usable and the own format otherwise. The suite
// may be null.
//
// The own format: a master record holding the data address and then the
// bytes "OTOF" (8 bytes on x86; 16 on x64, "OTOF" at +8 and 4 bytes of
// padding), both system blocks (locked global memory on Windows) for the
// handle's whole life.
#pragma once

#include <cstddef>

#include "api/PluginApi.h"

// The size of the own format's master record.
constexpr size_t TwoLevelMasterSize = sizeof(char*) == 4 ? 8 : 16;

// A zero-filled handle of the own format, or null when memory runs out.
Handle NewTwoLevelHandle(int32 size);

// True for a handle of the own format, whoever made it: its master record
// is a system block of at least the record's size carrying "OTOF".
bool IsTwoLevelHandle(Handle handle);

// True for a handle of the own format that this load of the module made
// and has not disposed of: the only ones whose data address it trusts.
bool IsOwnTwoLevelHandle(Handle handle);

// True when size bytes at block are those of a master record of the own
// format (the bytes of one that a host kept and handed back as a block).
bool LooksLikeTwoLevelMaster(const char* block, size_t size);

// Frees a handle of the own format; null and handles of any other shape
// (the host's own) are left alone.
void DisposeTwoLevelHandle(Handle handle);

// The size of the data block of a handle of the own format; false for null
// and handles of any other shape.
bool TwoLevelHandleSize(Handle handle, size_t* size);

bool HandleSuiteUsable(const HandleProcs* suite);
// Whether the suite can tell the size of its handles: getSizeProc is its
// third procedure, and a suite too short for the rest may still count it.
bool HandleSuiteTellsSizes(const HandleProcs* suite);

Handle HostNewHandle(const HandleProcs* suite, int32 size);
void HostDisposeHandle(const HandleProcs* suite, Handle handle);
// The data address, or null (also for a null handle).
Ptr HostLockHandle(const HandleProcs* suite, Handle handle);
void HostUnlockHandle(const HandleProcs* suite, Handle handle);
