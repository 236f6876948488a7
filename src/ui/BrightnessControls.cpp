#include "ui/BrightnessControls.h"

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "resources/ResourceIds.h"
#include "ui/PreviewPane.h"

namespace {

// The most characters the edit box takes, typed or pasted: a brightness is
// at most three digits, and room for a few hundred leaves any text a person
// would type whole, so that OK reads all of it.
constexpr int EditTextLimit = 255;

HWND Trackbar(HWND dialog) { return GetDlgItem(dialog, IDC_BRIGHTNESS_SLIDER); }

int TrackbarMinimum(HWND dialog) {
  return static_cast<int>(SendMessageA(Trackbar(dialog), TBM_GETRANGEMIN, 0, 0));
}

int TrackbarMaximum(HWND dialog) {
  return static_cast<int>(SendMessageA(Trackbar(dialog), TBM_GETRANGEMAX, 0, 0));
}

int ClampToRange(HWND dialog, int value) {
  const int minimum = TrackbarMinimum(dialog);
  const int maximum = TrackbarMaximum(dialog);
  return value < minimum ? minimum : value > maximum ? maximum : value;
}

// A brightness as the edit box shows it.
void FormatNumber(int value, char (&text)[16]) { std::snprintf(text, sizeof text, "%d", value); }

void WriteNumber(HWND dialog, int value) {
  char text[16];
  FormatNumber(value, text);
  SetDlgItemTextA(dialog, IDC_BRIGHTNESS_EDIT, text);
}

// The text of the edit box (its first EditTextLimit characters, all it
// takes) as a number, saturated at the long range; false when it does not
// start with one.
bool TypedNumber(HWND dialog, long* value) {
  char text[EditTextLimit + 1] = {};
  GetDlgItemTextA(dialog, IDC_BRIGHTNESS_EDIT, text, sizeof text);
  char* end = nullptr;
  *value = std::strtol(text, &end, 10);
  return end != text;
}

void TakeBrightness(HWND dialog, Parameters* parameters, int value) {
  SendMessageA(Trackbar(dialog), TBM_SETPOS, TRUE, value);
  parameters->brightness = static_cast<int16>(value);
}

}  // namespace

void SetBrightnessRange(HWND dialog) {
  SendMessageA(Trackbar(dialog), TBM_SETRANGEMIN, TRUE, 1);
  SendMessageA(Trackbar(dialog), TBM_SETRANGEMAX, TRUE, 100);
}

void ShowInitialBrightness(HWND dialog, Parameters* parameters) {
  HWND trackbar = Trackbar(dialog);
  SendMessageA(trackbar, TBM_SETPOS, TRUE, parameters->brightness);
  // The control pulls a stored value outside its range into it.
  parameters->brightness = static_cast<int16>(SendMessageA(trackbar, TBM_GETPOS, 0, 0));
  SendDlgItemMessageA(dialog, IDC_BRIGHTNESS_EDIT, EM_LIMITTEXT, EditTextLimit, 0);
  WriteNumber(dialog, parameters->brightness);
  SendDlgItemMessageA(dialog, IDC_BRIGHTNESS_EDIT, EM_SETSEL, 0, -1);
}

bool BrightnessEditChanged(HWND dialog, Parameters* parameters) {
  // Whatever is typed or pasted, only the first characters are looked at.
  char text[BrightnessTextLength + 1] = {};
  GetDlgItemTextA(dialog, IDC_BRIGHTNESS_EDIT, text, sizeof text);
  const long value = std::strtol(text, nullptr, 10);
  if (value < TrackbarMinimum(dialog) || value > TrackbarMaximum(dialog) ||
      value == parameters->brightness)
    return false;
  TakeBrightness(dialog, parameters, ClampToRange(dialog, static_cast<int>(value)));
  RequestFullRender(dialog);
  return true;
}

bool CommitBrightnessEdit(HWND dialog, Parameters* parameters) {
  long value = 0;
  bool taken = false;
  if (TypedNumber(dialog, &value)) {
    const long low = TrackbarMinimum(dialog);
    const long high = TrackbarMaximum(dialog);
    const int clamped = static_cast<int>(value < low ? low : value > high ? high : value);
    taken = clamped != parameters->brightness;
    if (taken) {
      TakeBrightness(dialog, parameters, clamped);
      RequestFullRender(dialog);
    }
  }
  // Setting the text notifies the dialog, which then finds the brightness
  // it already holds.
  char shown[BrightnessTextLength + 1] = {};
  GetDlgItemTextA(dialog, IDC_BRIGHTNESS_EDIT, shown, sizeof shown);
  char inForce[16];
  FormatNumber(parameters->brightness, inForce);
  if (std::strcmp(inForce, shown) != 0) WriteNumber(dialog, parameters->brightness);
  return taken;
}

bool BrightnessTrackbarMoved(HWND dialog, HWND sender, Parameters* parameters) {
  if (sender == nullptr || GetDlgCtrlID(sender) != IDC_BRIGHTNESS_SLIDER) return false;
  const int16 position = static_cast<int16>(SendMessageA(sender, TBM_GETPOS, 0, 0));
  if (position == parameters->brightness) return false;
  const int taken = ClampToRange(dialog, position);
  // Setting the text notifies the dialog at once; that path stores the value
  // and asks for the render.
  WriteNumber(dialog, taken);
  const LRESULT length = SendDlgItemMessageA(dialog, IDC_BRIGHTNESS_EDIT, WM_GETTEXTLENGTH, 0, 0);
  SendDlgItemMessageA(dialog, IDC_BRIGHTNESS_EDIT, EM_SETSEL, length, length);
  parameters->brightness = static_cast<int16>(taken);
  return true;
}
