// The dialog's events as short words, so that expected sequences read as
// tables: "full done" is a full render that finished, "full stopped" one that
// was interrupted, "pump ..." a message dispatched from inside a render.
#pragma once

#include <string>
#include <vector>

#include "DialogHost.h"
#include "resources/ResourceIds.h"
#include "ui/PreviewState.h"

inline std::string Describe(const DialogEvent& event) {
  std::string name;
  const int id = LOWORD(event.wParam);
  switch (event.message) {
    case WM_PREVIEW_FULL: name = "full"; break;
    case WM_PREVIEW_PLAIN: name = "plain"; break;
    case WM_CLOSE: name = "close"; break;
    default:
      name = id == IDOK ? "ok" : id == IDCANCEL ? "cancel" : id == IDC_ZOOM_IN ? "zoom in" : "zoom out";
  }
  if (event.message == WM_PREVIEW_FULL || id == IDC_ZOOM_IN || id == IDC_ZOOM_OUT) {
    if (event.planesDone == 3) name += " done";
    else if (event.polls > 0) name += " stopped";
  }
  return event.depth > 0 ? "pump " + name : name;
}

inline std::vector<std::string> Trace(const DialogHost& host, size_t from = 0) {
  std::vector<std::string> words;
  for (size_t i = from; i < host.events.size(); ++i) words.push_back(Describe(host.events[i]));
  return words;
}

using Words = std::vector<std::string>;
