// The test build's seam: a read-only view of the dialog's preview state for
// test hosts that drive the real dialog. Linked into SpectravelleProbe.8bf
// only, never into the plug-in that ships.
#include "ui/PreviewState.h"

extern "C" __declspec(dllexport) int SpectravellePreviewStateForTests() { return PreviewState; }
