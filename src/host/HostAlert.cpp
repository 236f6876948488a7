#include "host/HostAlert.h"

#include "host/AlertText.h"

void ShowHostAlert(HINSTANCE module, const char* text0, const char* text1, const char* text2) {
  char loaded[AlertTextSize] = {};
  // A missing string leaves the buffer empty and the box without a message.
  if (LoadStringA(module, HostAlertStringId, loaded, sizeof loaded) <= 0) loaded[0] = '\0';
  const char* const texts[3] = {text0, text1, text2};
  char message[AlertTextSize];
  SubstitutePlaceholders(loaded, texts, message, sizeof message);
  MessageBoxA(nullptr, message, nullptr, MB_OK | MB_ICONEXCLAMATION);
}

bool CheckHostInterface(AdvanceStateProc advanceState, HINSTANCE module) {
  if (advanceState != nullptr) return true;
  // The filter needs version 3.0 of the interface, the first with advanceState.
  ShowHostAlert(module, "", "3.0", "");
  return false;
}
