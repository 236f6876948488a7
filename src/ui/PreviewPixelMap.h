// The pixel map through which the pane hands the proxy image to the host.
#pragma once

#include "api/InstanceData.h"

// Describes the proxy buffers of instance for displayPixels; false, with
// nothing to draw, when the proxy has no pixels or no size. The mask is
// attached only when the buffer it reads exists.
bool BuildPreviewPixelMap(const InstanceData* instance, PSPixelMap* map, PSPixelMask* mask);
