// The host's displayPixels: draws a plug-in's pixel map of 8-bit samples
// into a device context, as editors draw a filter dialog's preview.
#pragma once

#include "api/PluginApi.h"

// Draws srcRect of source with its top left at (dstRow, dstCol) of the HDC in
// platformContext. Gray and RGB maps; a mask blends the image over a
// checkerboard, as editors show transparency.
OSErr PSAPI HostDisplayPixels(const PSPixelMap* source, const VRect* srcRect, int32 dstRow,
                              int32 dstCol, void* platformContext);
