/*
 * Turns result words and selectors into fixed text for messages; the strings are literals, so
 * callers must not free them, and no input gives null.
 */
#include "ResultWords.h"

const char* ResultWordMeaning(OSErr word) {
  switch (word) {
    case noErr: return "success";
    case memFullErr: return "out of memory";
    case userCanceledErr: return "cancelled (by the user, or the host lacks what the filter needs)";
    case errMissingParameter: return "a scripting parameter is missing";
    case filterBadParameters: return "bad parameters (the plug-in does not know the request)";
    case filterBadMode: return "the plug-in does not support this image mode";
    // Zero is taken by noErr, so the sign alone splits the rest: an unlisted positive word counts
    // as the plug-in's own error, an unlisted negative one as unnamed by the interface.
    default: return word > 0 ? "an error that the plug-in has reported itself"
                             : "an error that the filter interface does not name";
  }
}

const char* SelectorName(int16 selector) {
  switch (selector) {
    case filterSelectorAbout: return "about";
    case filterSelectorParameters: return "parameters";
    case filterSelectorPrepare: return "prepare";
    case filterSelectorStart: return "start";
    case filterSelectorContinue: return "continue";
    case filterSelectorFinish: return "finish";
    default: return "unknown";
  }
}
