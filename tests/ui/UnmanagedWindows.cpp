// Under Wine without a window manager, hiding a managed window waits two
// seconds for a window manager's answer that never comes. Test windows need
// no window manager, so they are made unmanaged before the display driver
// loads (it reads the setting once). On Windows the key means nothing.
#include <windows.h>

namespace {

const bool unmanaged = [] {
  HKEY key;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Wine\\X11 Driver", 0, nullptr, 0, KEY_SET_VALUE,
                      nullptr, &key, nullptr) != ERROR_SUCCESS)
    return false;
  const LONG status = RegSetValueExA(key, "Managed", 0, REG_SZ,
                                     reinterpret_cast<const BYTE*>("N"), 2);
  RegCloseKey(key);
  return status == ERROR_SUCCESS;
}();

}  // namespace
