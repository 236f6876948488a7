// The parameter block behind FilterRecord.parameters, as far as the plug-in
// can vouch for it before reading or writing it.
#pragma once

#include "api/InstanceData.h"

// Whether the record's parameter handle leads to a block that can hold the
// parameters: a handle, not purged (its master pointer set), and not shorter
// than the block wherever its size can be known: a handle of the plug-in's
// own format, one of a usable host suite, or global memory. A host's handle
// of any other shape is taken at its word.
bool ParameterBlockUsable(const FilterRecord& record);

// Puts a new block with the default brightness where the record has none
// or one that is not usable (ParameterBlockUsable), so that a played or
// chosen brightness has somewhere to go; memFullErr in the result word,
// and no handle, when it cannot be had. An unusable handle is the host's:
// it is left to the host, not disposed.
void MakeParameterBlock(InstanceData* instance);
