#include "engine/threads/ThreadStart.h"

#include <exception>

bool EngineStartThread(std::thread* thread, void (*body)(void*), void* argument) {
  // std::thread reports a refused thread, or no memory for its state, by
  // throwing; nothing may leave the plug-in that way.
  try {
    *thread = std::thread(body, argument);
    return true;
  } catch (...) {
    return false;
  }
}
