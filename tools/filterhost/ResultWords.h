// Result words in plain words, for the host's messages.
#pragma once

#include "api/PluginApi.h"

// "out of memory" for -108; a general phrase for words the API does not name.
const char* ResultWordMeaning(OSErr word);
const char* SelectorName(int16 selector);
