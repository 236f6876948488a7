// The host's answers to the plug-in's polls: Ctrl+C stops the run, and the
// progress shows as a bar on the terminal.
#pragma once

#include "api/PluginApi.h"

// Routes Ctrl+C to the abort poll instead of ending the process.
void InstallInterruptHandler();
// True once the user pressed Ctrl+C.
bool Interrupted();

Boolean PSAPI HostAbortProc();
void PSAPI HostProgressProc(int32 done, int32 total);
// Ends a bar that progress calls have drawn.
void FinishProgress();
// Silences the bar, for runs whose output goes to a file.
void SetProgressVisible(bool visible);
