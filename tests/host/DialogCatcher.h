// Catches the modal dialogs and message boxes that code under test opens on
// this thread, records their texts and closes them with a button, so that
// tests never wait on a user.
#pragma once

#include <string>
#include <vector>

class DialogCatcher {
 public:
  // button: the command that closes each one, IDOK or IDCANCEL.
  explicit DialogCatcher(int button = 1);
  ~DialogCatcher();
  DialogCatcher(const DialogCatcher&) = delete;
  DialogCatcher& operator=(const DialogCatcher&) = delete;

  int button;
  std::vector<std::string> texts;  // a message box's text; empty for dialogs
  std::vector<std::string> captions;
  std::vector<std::string> brightness;  // the filter dialog's edit box as it opened
  std::string typedBrightness;          // typed into that box before the button, when set
  std::vector<void*> windows;  // every dialog window created
  std::vector<void*> closed;
};
