// The continue selector's render: the filter's effect on what the host
// delivered.
#pragma once

#include "api/InstanceData.h"

// Replaces workRect (in the delivered buffers' coordinates) of each colour
// plane in outData by its centred magnitude spectrum. The result word holds
// 0, userCanceledErr after the host's abort, memFullErr when memory runs
// out, or filterBadParameters for a missing record or buffer; outData is
// written only once every colour plane is finished.
void RenderSpectrum(InstanceData* instance);
