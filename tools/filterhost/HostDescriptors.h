// The host's scripting descriptors: a descriptor is a host handle holding a
// list of keyed 32-bit integers, which is all this host plays or records.
#pragma once

#include <string>

#include "api/PluginApi.h"

struct DescriptorItem {
  DescriptorKeyID key;
  DescriptorTypeID type;
  int32 value;
};

ReadDescriptorProcs* HostReadDescriptorProcs();
WriteDescriptorProcs* HostWriteDescriptorProcs();

// A new descriptor holding one integer, or null when memory runs out.
Handle NewIntegerDescriptor(DescriptorKeyID key, int32 value);
// The descriptor's items in words, e.g. "Amnt (long) = 75"; "empty" for none.
std::string DescribeDescriptor(Handle descriptor);
