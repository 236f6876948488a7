// The parameter handle that the plug-in leaves in the record, disposed of as
// hosts do when the session ends. A plug-in may hand back a handle of the
// host's suite, or one of its own documented two-level format: a master
// record holding the data address followed by the bytes "OTOF", both blocks
// locked GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT) memory.
#pragma once

#include "api/PluginApi.h"

// True for a handle of the two-level format: its master record is a global
// block of at least 8 bytes whose second word is "OTOF".
bool IsTwoLevelParameterHandle(Handle handle);

// Frees a handle of the host's suite or of the two-level format; null and
// handles of any other shape are left alone, since the host cannot know how
// they were made.
void DisposeParameterHandle(Handle handle);
