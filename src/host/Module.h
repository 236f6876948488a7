// The module handle, written by DLLMain (which also finds hostKind).
#pragma once

#include <windows.h>

extern HINSTANCE moduleInstance;
