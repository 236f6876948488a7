// The threads a render of this process may use: the platform's side of the
// count (RenderThreadsFor holds the rule).
#pragma once

// The processors this process may run on (GetProcessAffinityMask: under Wine
// GetSystemInfo counts every processor of the machine even for a process
// held to a few), or SPECTRAVELLE_THREADS when it is set to a whole number
// from 1 on; at most MaxRenderThreads.
int RenderThreadsOfProcess();

// The processors in an affinity mask; 1 for an empty one.
int ProcessorsInMask(unsigned long long mask);
