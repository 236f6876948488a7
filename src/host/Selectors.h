// What each selector of a filter run does with the instance data.
#pragma once

#include "api/InstanceData.h"

// Per-run preparation of the instance data; makes the parameter block when
// the host holds none.
void PrepareParameters(InstanceData* instance);

void DoParameters(InstanceData* instance);
void DoPrepare(InstanceData* instance);
void DoStart(InstanceData* instance);
void DoContinue(InstanceData* instance);
void DoFinish(InstanceData* instance);
