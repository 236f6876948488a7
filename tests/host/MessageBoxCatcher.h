// Catches the message boxes that code under test opens on this thread,
// records their texts and closes them, so that tests never wait on a user.
#pragma once

#include <string>
#include <vector>

class MessageBoxCatcher {
 public:
  MessageBoxCatcher();
  ~MessageBoxCatcher();
  MessageBoxCatcher(const MessageBoxCatcher&) = delete;
  MessageBoxCatcher& operator=(const MessageBoxCatcher&) = delete;

  std::vector<std::string> texts;
  std::vector<std::string> captions;
};
