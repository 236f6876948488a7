// The plug-in's property list as it must lie in the module, written out by
// hand in file order; shared by the resource tests and the reader's tests.
#pragma once

#include "ByteString.h"

ByteString ExpectedPropertyList();
