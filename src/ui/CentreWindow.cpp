/*
 * Moves a window, its size unchanged, to the middle of the desktop's width.
 */
#include "ui/FilterDialog.h"

void CentreWindow(HWND window) {
  RECT desktop;
  RECT own;
  GetWindowRect(GetDesktopWindow(), &desktop);
  GetWindowRect(window, &own);
  const int width = own.right - own.left;
  const int height = own.bottom - own.top;
  const int x = (desktop.left + desktop.right - width) / 2;
  // A third, not half: 480 high on 1080 rows starts at 200, above centre.
  const int y = (desktop.top + desktop.bottom - height) / 3;
  SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER);
}
