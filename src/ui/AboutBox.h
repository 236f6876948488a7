#pragma once

#include "host/PluginApi.h"

void ShowAboutBox(AboutRecord* record);
