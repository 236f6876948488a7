// The filter dialog and the about box live in the ui library. Until it joins
// the DLL, the start selector runs as without a dialog and the about selector
// shows nothing; joining it means forwarding these to ShowFilterDialog
// (ui/FilterDialog.h) and ShowAboutBox (ui/AboutBox.h).
#include "host/DialogSeam.h"

bool FilterDialogAvailable() { return false; }

bool RunFilterDialog(InstanceData*) { return false; }

void RunAboutBox(AboutRecord*) {}
