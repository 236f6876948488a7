// The pixel map through which the pane hands the proxy image to the host.
#pragma once

#include "api/InstanceData.h"

// Describes the proxy buffers of instance for displayPixels; false, with
// nothing to draw, when the proxy has no pixels or no size. The mask is
// attached only when the buffer it reads exists.
bool BuildPreviewPixelMap(const InstanceData* instance, PSPixelMap* map, PSPixelMask* mask);

// Hosts whose displayPixels draws gray pixel maps wrong and RGB ones right:
// GIMP's (its hostSig the bytes "GIMP", in either order) leaves the
// palette's last entry unset, so that white shows dark blue, and ignores
// the column bytes, so that gray with transparency shows stripes.
bool HostDrawsGrayWrong(OSType hostSig);

// What the pane hands to displayPixels: the map of the proxy, and on hosts
// that draw gray wrong, a gray proxy widened to RGB, its transparency byte
// behind each pixel, that the map then describes.
struct PreviewPixels {
  PSPixelMap map;
  PSPixelMask mask;
  unsigned char* widened;
};

// As BuildPreviewPixelMap; a widened copy that cannot be had leaves the
// gray map, which such a host still draws but for its faults.
bool BuildPreviewPixels(const InstanceData* instance, PreviewPixels* pixels);
// Frees the widened copy; accepts pixels that were never built, when zeroed.
void ReleasePreviewPixels(PreviewPixels* pixels);
