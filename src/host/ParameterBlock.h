// The parameter block behind FilterRecord.parameters: how the plug-in reads
// whatever handle a host hands back there, and makes one where there is none.
#pragma once

#include "api/InstanceData.h"

// Whether the record's parameter handle leads, through its first word as
// every reader of the block follows it, to a block that can hold the
// parameters. Nothing is read through a handle or its first word before a
// service or the system says the memory is there: a live handle of the
// plug-in's own format, one of the own format kept from elsewhere whose data
// is still a system block, one whose size the host's suite tells, a movable
// global block (an HGLOBAL, as Windows hosts keep handles), or else memory
// that the system says may be read. A block that cannot hold a brightness,
// and the bytes of one of our master records that a host kept and handed
// back as a block, count as none.
bool ParameterBlockUsable(const FilterRecord& record);

// Puts a new block where the record has none or one that is not usable
// (ParameterBlockUsable), so that a played or chosen brightness has
// somewhere to go: through the host's handle suite when it is usable, so
// that a host that keeps its handles as bytes keeps the brightness, and in
// the plug-in's own format otherwise; with the default brightness.
// memFullErr in the result word, and no handle, when it cannot be had. An
// unusable handle is the host's: it is left to the host, not disposed.
void MakeParameterBlock(InstanceData* instance);
