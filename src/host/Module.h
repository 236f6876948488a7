// Process-wide values written by DLLMain and read everywhere else.
#pragma once

#include <windows.h>

#include "api/InstanceData.h"

extern HINSTANCE moduleInstance;
extern HostKind hostKind;
