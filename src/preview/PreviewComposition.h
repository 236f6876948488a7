// The preview's staging of the whole image and the composition of the proxy
// image from the host's buffers.
#pragma once

#include "host/InstanceData.h"

// Allocates the missing preview buffers; memFullErr when one could not be had.
OSErr AllocPreviewBuffers(InstanceData* instance);
void FreePreviewBuffers(InstanceData* instance);

// Requests the whole image from the host and sets the view; returns the
// result of the last advanceState, also stored in the host's result word.
OSErr InitPreview(InstanceData* instance);

// Fills proxyPixels and proxyMask; full nonzero renders the spectrum of the
// visible part of filterRect first.
void ComposePreview(InstanceData* instance, int full);
