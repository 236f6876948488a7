// How a 64-bit test host runs: again, in a process whose low 4 GB are
// reserved, on a thread whose stack lies above them, so that whatever it
// hands the plug-in, and whatever the plug-in allocates, has an address that
// does not fit 32 bits.
#pragma once

// Runs body(argc, argv) so, and returns its exit code. In a 32-bit build
// body runs at once, on this thread.
int RunAboveFourGigabytes(int (*body)(int argc, char** argv), int argc, char** argv);
