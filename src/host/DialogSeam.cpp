// The dispatch meets the ui library's modal dialogs here.
#include "host/DialogSeam.h"

#include "ui/AboutBox.h"
#include "ui/FilterDialog.h"

bool RunFilterDialog(InstanceData* instance) { return ShowFilterDialog(instance); }

void RunAboutBox(AboutRecord* record) { ShowAboutBox(record); }
