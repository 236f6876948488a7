// The brightness in the host's scripting descriptors, under the key Amnt as
// a 32-bit integer.
#pragma once

#include "api/InstanceData.h"

constexpr DescriptorKeyID keyAmount = FourCharCode("Amnt");

// Reads a played brightness and decides showDialog from the play mode.
void ReadScriptParameters(InstanceData* instance);
// Hands the host a new descriptor holding the brightness.
void WriteScriptParameters(InstanceData* instance);

bool DescriptorSuiteAvailable(const PIDescriptorParameters* record);
OSErr CloseReader(PIDescriptorParameters* record, const HandleProcs* suite,
                  PIReadDescriptor* reader);
void CloseWriter(PIDescriptorParameters* record, const HandleProcs* suite,
                 PIWriteDescriptor* writer);
