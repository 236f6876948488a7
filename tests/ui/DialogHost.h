// A host of the plug-in API for tests that drive the real dialogs of the
// real DLL: it loads SpectravelleProbe.8bf (the plug-in's sources with a
// window on the preview state), calls PluginMain through a whole
// filter run with an image of its own, and, whenever the dialog's modal loop
// falls idle, runs the next step of a script that acts as the user would, by
// posting the input messages a mouse or a keyboard causes.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "api/InstanceData.h"

// What the state probe reports for a window that holds no dialog record.
constexpr int NoDialogRecord = -1;

// One message that reached the dialog and what happened while it ran.
struct DialogEvent {
  UINT message;
  WPARAM wParam;
  int depth;        // 0 from the dialog's own loop, 1 from inside a render
  int stateBefore;  // the preview state when it arrived
  int polls;        // abortProc calls while it ran
  int planesDone;   // progress reports while it ran
  int16 resultAfter;
};

// One call of displayPixels.
struct PaintRecord {
  PSPixelMap map;
  VRect source;
  int32 row;
  int32 column;
  bool context;
  int state;
  std::vector<unsigned char> pixels;
};

// A click of the left button at a point of the screen, through the system's
// input queue.
void SendClick(POINT screen);

class DialogHost {
 public:
  using Step = std::function<void(DialogHost&)>;

  // An 8-bit RGB image; pixel (x, y) is (x mod 251, y mod 241, 128).
  DialogHost(int width, int height);
  ~DialogHost();

  // parameters, prepare, start (which opens the dialog: the steps run in it),
  // continue while the plug-in asks for data, finish; the result of start.
  int16 Run(std::vector<Step> steps, int storedBrightness = -1);
  void About(std::vector<Step> steps);
  // The about selector from wherever the host is, the box owned by window
  // and without steps of its own: something else must close it.
  void AboutOwnedBy(HWND window);

  HWND Dialog() const { return dialog; }
  void SetOwner(HWND window) { platform.hwnd = reinterpret_cast<intptr_t>(window); }
  HWND Control(int id) const { return GetDlgItem(dialog, id); }
  std::string Text(int id) const;
  InstanceData* Instance() const { return reinterpret_cast<InstanceData*>(data); }
  Parameters* Brightness() const { return ParametersOf(&record); }
  // The preview state in the record of the window under test, or
  // NoDialogRecord.
  int PreviewState() const { return StateOf(dialog); }
  static int StateOf(HWND window);

  // What a user's actions send.
  void Click(HWND control);
  void PressKey(HWND control, UINT key);
  void Type(const char* text);
  void Paste(const char* text);
  void Drag(const std::vector<POINT>& path);
  void CloseButton();
  // Runs action from inside the next abortProc call, that is while a full
  // render is on the stack.
  void OnNextPoll(std::function<void()> action) { onPoll = std::move(action); }
  // Run with the dialog's window just before it receives WM_INITDIALOG, and
  // just after it has handled WM_DESTROY or one of the messages the events
  // record.
  std::function<void(HWND window)> beforeInit;
  std::function<void(HWND window, UINT message, WPARAM wParam)> afterMessage;

  std::vector<DialogEvent> events;
  std::vector<PaintRecord> paints;
  int polls = 0;
  int planesDone = 0;
  // What WM_INITDIALOG left: the state, the proxy image, a waiting request.
  int stateAfterInit = -1;
  std::vector<unsigned char> proxyAfterInit;
  bool fullWaitingAfterInit = false;
  int stateAtDestroy = -1;
  int16 result = 0;
  FilterRecord record{};
  std::vector<unsigned char> input;
  std::vector<unsigned char> output;
  std::vector<std::string> failures;

  // Used by the callbacks and window procedures of the host.
  void Idle(HWND idleDialog);
  void Poll();
  void Paint(const PSPixelMap* map, const VRect* source, int32 row, int32 column, void* context);
  OSErr Deliver();
  void Spy(HWND window);
  LRESULT Spied(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  void Call(int16 selector, void* selectorRecord);

  int width;
  int height;
  intptr_t data = 0;
  PlatformData platform{};
  AboutRecord aboutRecord{};
  HWND dialog = nullptr;
  int depth = 0;
  std::vector<Step> script;
  size_t nextStep = 0;
  bool inStep = false;
  bool closing = false;
  std::function<void()> onPoll;
};
