// The thread's message queue as the dialog and the pump share it.
#pragma once

#include <windows.h>

// Drops every message of this number waiting for any window of the thread:
// the render requests are coalesced by whoever takes one of them.
void RemoveWaitingMessages(UINT message);
