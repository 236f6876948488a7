// A DLL with the plug-in's resources and no code of its own, so that the
// resources can be tested apart from the plug-in.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  (void)instance;
  (void)reason;
  (void)reserved;
  return TRUE;
}
