#include "DialogHost.h"

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "resources/ResourceIds.h"
#include "ui/PreviewState.h"

namespace {

typedef void (*PluginEntry)(int16 selector, void* record, intptr_t* data, int16* result);
typedef int (*StateProbe)(HWND dialog);

DialogHost* current;
HMODULE plugin;
PluginEntry pluginMain;
StateProbe stateProbe;
HWND owner;
HHOOK creationHook;

// Whatever goes wrong, the test program must end rather than wait forever
// in a modal loop.
DWORD WINAPI Watchdog(void*) {
  // The time runs from the first DialogHost and covers the whole program, not a single test.
  Sleep(240000);
  std::fprintf(stderr, "dialog tests: no end after 240 s, giving up\n");
  ExitProcess(9);
}

// The modal loop sends WM_ENTERIDLE to the owner, with the dialog's handle in lParam.
LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ENTERIDLE && current != nullptr) current->Idle(reinterpret_cast<HWND>(lParam));
  return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK DialogSpy(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return current->Spied(window, message, wParam, lParam);
}

// Catches the dialog at its creation, before WM_INITDIALOG.
LRESULT CALLBACK CreationHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND && current != nullptr) {
    char name[16] = {};
    GetClassNameA(reinterpret_cast<HWND>(wParam), name, sizeof name);
    // "#32770" is the system's window class for dialogs, so the controls inside are passed over.
    if (std::strcmp(name, "#32770") == 0) current->Spy(reinterpret_cast<HWND>(wParam));
  }
  return CallNextHookEx(creationHook, code, wParam, lParam);
}

// Gives the script a chance to act in the middle of a render; the answer 0 lets the plug-in go on.
Boolean HostAbort() {
  current->Poll();
  return 0;
}

// Counts calls and ignores the amounts reported.
void HostProgress(int32, int32) { ++current->planesDone; }

OSErr AdvanceState() { return current->Deliver(); }

OSErr DisplayPixels(const PSPixelMap* map, const VRect* source, int32 row, int32 column,
                    void* context) {
  current->Paint(map, source, row, column, context);
  return 0;
}

// Does its work once; the plug-in, the owner window and the hook then serve every later DialogHost
// in the program.
void LoadPlugin() {
  if (plugin != nullptr) return;
  CreateThread(nullptr, 0, Watchdog, nullptr, 0, nullptr);
  // The plug-in uses the trackbar class without registering it.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  // The plug-in's own sources with a window on the dialog's state: the
  // shipped plug-in has none.
  plugin = LoadLibraryA("SpectravelleProbe.8bf");
  if (plugin == nullptr) {
    std::fprintf(stderr, "cannot load SpectravelleProbe.8bf (%lu)\n", GetLastError());
    std::exit(8);
  }
  pluginMain = reinterpret_cast<PluginEntry>(reinterpret_cast<void*>(GetProcAddress(plugin, "PluginMain")));
  stateProbe = reinterpret_cast<StateProbe>(
      reinterpret_cast<void*>(GetProcAddress(plugin, "SpectravellePreviewStateForTests")));
  if (pluginMain == nullptr || stateProbe == nullptr) {
    std::fprintf(stderr, "SpectravelleProbe.8bf lacks PluginMain or the state probe\n");
    std::exit(8);
  }
  WNDCLASSA ownerClass{};
  ownerClass.lpfnWndProc = OwnerProc;
  ownerClass.hInstance = GetModuleHandleA(nullptr);
  ownerClass.lpszClassName = "DialogHostOwner";
  RegisterClassA(&ownerClass);
  owner = CreateWindowA("DialogHostOwner", "host", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                        nullptr, GetModuleHandleA(nullptr), nullptr);
  // Limited to this thread, so the hook needs no DLL of its own and sees no other thread's
  // windows.
  creationHook = SetWindowsHookExA(WH_CBT, CreationHook, nullptr, GetCurrentThreadId());
  // The real pointer must not wander over the windows under test.
  SetCursorPos(0, 0);
}

bool EmptyRect(const Rect& r) { return r.top >= r.bottom || r.left >= r.right; }

}  // namespace

DialogHost::DialogHost(int imageWidth, int imageHeight) : width(imageWidth), height(imageHeight) {
  LoadPlugin();
  current = this;
  input.resize(size_t(width) * height * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The first byte follows the column and the second the row, so a shifted or swapped pixel
      // shows. The different periods keep the two apart: column 300, row 250 gives 49, 9, 128.
      unsigned char* pixel = &input[(size_t(y) * width + x) * 3];
      pixel[0] = static_cast<unsigned char>(x % 251);
      pixel[1] = static_cast<unsigned char>(y % 241);
      pixel[2] = 128;
    }
  // Starts as a copy of the input, so pixels that the plug-in does not write keep their source
  // values.
  output = input;
  platform.hwnd = reinterpret_cast<intptr_t>(owner);
  record.abortProc = HostAbort;
  record.progressProc = HostProgress;
  // The vertical value comes first. The fields have 16 bits, so neither side may exceed 32767.
  record.imageSize = Point{int16(height), int16(width)};
  record.planes = 3;
  record.filterRect = Rect{0, 0, int16(height), int16(width)};
  record.imageMode = 3;
  record.wholeSize = record.imageSize;
  record.platformData = &platform;
  record.displayPixels = DisplayPixels;
  record.advanceState = AdvanceState;
  record.inPlaneBytes = 1;
  record.outPlaneBytes = 1;
  aboutRecord.platformData = &platform;
}

DialogHost::~DialogHost() { current = nullptr; }

int DialogHost::StateOf(HWND window) { return stateProbe(window); }

// data and result belong to the host and last from call to call, so the plug-in gets back under
// one selector what it stored under another.
void DialogHost::Call(int16 selector, void* selectorRecord) {
  pluginMain(selector, selectorRecord, &data, &result);
}

// Sends the selectors in order: 1, 2 and 3, then 4 while there is input to filter, and 5 last.
// Returns the result of selector 3. Neither this nor About rewinds nextStep, so each DialogHost
// serves one script.
int16 DialogHost::Run(std::vector<Step> steps, int storedBrightness) {
  script = std::move(steps);
  Call(1, &record);
  // A negative brightness leaves the plug-in's own value. The value goes in after selector 1 and
  // before the others, which then find it in place.
  if (storedBrightness >= 0 && Brightness() != nullptr)
    Brightness()->brightness = static_cast<int16>(storedBrightness);
  Call(2, &record);
  Call(3, &record);
  // Kept apart because the calls below can overwrite result.
  const int16 startResult = result;
  if (startResult == 0) {
    // Goes on until the plug-in empties inRect or reports an error; the guard stops after four
    // calls, so a rectangle that stays set cannot loop forever.
    for (int guard = 0; guard < 4 && !EmptyRect(record.inRect) && result == 0; ++guard)
      Call(4, &record);
    if (result == 0) Call(5, &record);
  }
  // Without this, a dialog that closed early would leave the remaining checks unrun and unnoticed.
  if (nextStep < script.size()) failures.push_back("the dialog ended before its last step");
  return startResult;
}

void DialogHost::About(std::vector<Step> steps) {
  // Steps left over are not reported here, so the test has to count them.
  script = std::move(steps);
  Call(0, &aboutRecord);
}

void DialogHost::AboutOwnedBy(HWND window) {
  PlatformData nestedPlatform{};
  nestedPlatform.hwnd = reinterpret_cast<intptr_t>(window);
  AboutRecord nested{};
  nested.platformData = &nestedPlatform;
  intptr_t noData = 0;
  int16 aboutResult = 0;
  pluginMain(0, &nested, &noData, &aboutResult);
}

std::string DialogHost::Text(int id) const {
  char text[256] = {};
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

void DialogHost::Idle(HWND idleDialog) {
  // A step may itself let messages through and so cause another idle; this keeps the next step
  // from starting inside it.
  if (inStep) return;
  dialog = idleDialog;
  if (nextStep < script.size()) {
    inStep = true;
    script[nextStep++](*this);
    inStep = false;
  } else if (!closing) {
    // A script that forgot to end the dialog must not hang the program.
    closing = true;
    // closing lets this happen only once, although idle messages may go on arriving until the
    // dialog is gone.
    failures.push_back("the script ended with the dialog still open");
    PostMessageA(idleDialog, WM_CLOSE, 0, 0);
  }
  // The modal loop asks again only after a message; make sure there is one.
  PostMessageA(idleDialog, WM_NULL, 0, 0);
}

void DialogHost::Poll() {
  ++polls;
  // Inside the dialog every poll comes from a running preview render.
  if (dialog != nullptr && stateAtDestroy < 0 && PreviewState() != PreviewRendering)
    failures.push_back("a poll in preview state " + std::to_string(PreviewState()));
  if (onPoll) {
    // Taken out and cleared before it runs, so an action happens once and may set the next one
    // itself.
    std::function<void()> action = std::move(onPoll);
    onPoll = nullptr;
    action();
  }
}

void DialogHost::Paint(const PSPixelMap* map, const VRect* source, int32 row, int32 column,
                       void* context) {
  // The map and the rectangle are copied, because the pointers are only known to be good during
  // the call.
  PaintRecord paint{*map, *source, row, column, context != nullptr, PreviewState(), {}};
  const auto* base = static_cast<const unsigned char*>(map->baseAddr);
  // The copy takes bounds.bottom rows from baseAddr, which counts on bounds starting at row 0.
  // With no base address or no rows, pixels stays empty.
  if (base != nullptr && map->bounds.bottom > 0)
    paint.pixels.assign(base, base + size_t(map->rowBytes) * map->bounds.bottom);
  paints.push_back(std::move(paint));
}

// Delivers the requested rectangles of the whole image; the buffers keep the
// image's own row stride, as editors do.
OSErr DialogHost::Deliver() {
  const Rect& in = record.inRect;
  const Rect& out = record.outRect;
  auto inside = [&](const Rect& r) {
    return r.top >= 0 && r.left >= 0 && r.bottom <= height && r.right <= width;
  };
  // A rectangle outside the image, or planes other than 0 to 2, gets an error instead of a
  // pointer, so the plug-in cannot be sent past the buffers.
  if (!inside(in) || !inside(out) || record.inLoPlane != 0 || record.inHiPlane != 2 ||
      record.outLoPlane != 0 || record.outHiPlane != 2)
    return -30100;
  const int32 stride = width * 3;
  record.inRowBytes = stride;
  record.outRowBytes = stride;
  // Points at the rectangle's top left pixel: in an image 64 wide the stride is 192, so top 2,
  // left 5 lies at byte 399. An empty rectangle gets null, since its corner may lie just past the
  // end.
  record.inData = EmptyRect(in) ? nullptr : &input[size_t(in.top) * stride + in.left * 3];
  record.outData = EmptyRect(out) ? nullptr : &output[size_t(out.top) * stride + out.left * 3];
  record.maskData = nullptr;
  return 0;
}

// Each dialog keeps its own window procedure, so that a dialog opened over
// another (the about box over the filter dialog) is watched too. The first
// dialog of a run is the one under test.
void DialogHost::Spy(HWND window) {
  if (dialog == nullptr || !IsWindow(dialog)) dialog = window;
  const LONG_PTR proc =
      SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DialogSpy));
  SetPropA(window, "DialogHostProc", reinterpret_cast<HANDLE>(proc));
}

LRESULT DialogHost::Spied(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto dialogProc = reinterpret_cast<WNDPROC>(GetPropA(window, "DialogHostProc"));
  if (message == WM_INITDIALOG) {
    if (beforeInit && window == dialog) beforeInit(window);
    const LRESULT answer = CallWindowProcA(dialogProc, window, message, wParam, lParam);
    if (window != dialog) return answer;
    stateAfterInit = StateOf(window);
    const InstanceData* instance = Instance();
    if (instance == nullptr) return answer;  // the about box
    const int32 pw = instance->proxyRect.right - instance->proxyRect.left;
    const int32 ph = instance->proxyRect.bottom - instance->proxyRect.top;
    if (instance->proxyPixels != nullptr && pw > 0 && ph > 0)
      proxyAfterInit.assign(instance->proxyPixels, instance->proxyPixels + size_t(pw) * ph * 3);
    MSG waiting;
    fullWaitingAfterInit =
        PeekMessageA(&waiting, window, WM_PREVIEW_FULL, WM_PREVIEW_FULL, PM_NOREMOVE) != 0;
    return answer;
  }
  if (message == WM_NCDESTROY) {
    RemovePropA(window, "DialogHostProc");
    return CallWindowProcA(dialogProc, window, message, wParam, lParam);
  }
  if (message == WM_DESTROY) {
    if (window == dialog) stateAtDestroy = StateOf(window);
    const LRESULT answer = CallWindowProcA(dialogProc, window, message, wParam, lParam);
    if (afterMessage) afterMessage(window, message, wParam);
    return answer;
  }
  const int id = LOWORD(wParam);
  const bool tracked = message == WM_PREVIEW_FULL || message == WM_PREVIEW_PLAIN ||
                       message == WM_CLOSE ||
                       (message == WM_COMMAND && (id == IDOK || id == IDCANCEL ||
                                                  id == IDC_ZOOM_IN || id == IDC_ZOOM_OUT));
  if (!tracked) return CallWindowProcA(dialogProc, window, message, wParam, lParam);
  const size_t index = events.size();
  events.push_back(DialogEvent{message, wParam, depth, StateOf(window), polls, planesDone, 0});
  ++depth;
  const LRESULT answer = CallWindowProcA(dialogProc, window, message, wParam, lParam);
  --depth;
  DialogEvent& event = events[index];
  event.polls = polls - event.polls;
  event.planesDone = planesDone - event.planesDone;
  event.resultAfter = result;
  if (afterMessage) afterMessage(window, message, wParam);
  return answer;
}

// A button click queued behind the messages already waiting. Unlike a click
// sent through the system's mouse input, which takes a trip through the X
// server, it is handled before the next script step looks at the outcome,
// however loaded the machine is; the button then runs its own press and
// release, as under the user's mouse.
void DialogHost::Click(HWND control) {
  PostMessageA(control, BM_CLICK, 0, 0);
}

// A real click: the system finds the window under the pointer. The pointer
// goes back to the corner, away from the windows under test.
void SendClick(POINT screen) {
  const int width = GetSystemMetrics(SM_CXSCREEN) - 1;
  const int height = GetSystemMetrics(SM_CYSCREEN) - 1;
  INPUT inputs[4] = {};
  const DWORD flags[4] = {MOUSEEVENTF_MOVE, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP,
                          MOUSEEVENTF_MOVE};
  for (int i = 0; i < 4; ++i) {
    inputs[i].type = INPUT_MOUSE;
    // Absolute positions run from 0 to 65535 across the screen. Since width is one less than the
    // pixel count, the last column maps to 65535 exactly; with 1024 columns, x 512 gives 32799.
    // The fourth input goes to 0, 0.
    inputs[i].mi.dx = i < 3 ? screen.x * 65535 / width : 0;
    inputs[i].mi.dy = i < 3 ? screen.y * 65535 / height : 0;
    inputs[i].mi.dwFlags = flags[i] | MOUSEEVENTF_ABSOLUTE;
  }
  SendInput(4, inputs, sizeof(INPUT));
}

// Only queues the key, so its effect shows in the next step at the earliest.
void DialogHost::PressKey(HWND control, UINT key) {
  PostMessageA(control, WM_KEYDOWN, key, 1);
  PostMessageA(control, WM_KEYUP, key, 0xC0000001);
}

void DialogHost::Type(const char* text) {
  HWND edit = Control(IDC_BRIGHTNESS_EDIT);
  // Selects the whole text, so the first character typed replaces it. Sent rather than posted, it
  // takes effect before the queued characters.
  SendMessageA(edit, EM_SETSEL, 0, -1);
  for (const char* c = text; *c != 0; ++c) PostMessageA(edit, WM_CHAR, WPARAM(*c), 1);
}

void DialogHost::Paste(const char* text) {
  const size_t size = std::strlen(text) + 1;
  // The clipboard takes only movable memory, and CF_TEXT ends with a null, which size includes.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  std::memcpy(GlobalLock(block), text, size);
  GlobalUnlock(block);
  if (!OpenClipboard(owner)) {
    // The block is still ours when the clipboard does not open; once SetClipboardData has accepted
    // it, it belongs to the system and must not be freed here.
    GlobalFree(block);
    failures.push_back("no clipboard");
    return;
  }
  EmptyClipboard();
  SetClipboardData(CF_TEXT, block);
  CloseClipboard();
  HWND edit = Control(IDC_BRIGHTNESS_EDIT);
  SendMessageA(edit, EM_SETSEL, 0, -1);
  PostMessageA(edit, WM_PASTE, 0, 0);
}

// path is in the pane's client coordinates and must hold at least one point. A single point gives
// a press and release in place; otherwise the button goes up at the last point, after a move
// there.
void DialogHost::Drag(const std::vector<POINT>& path) {
  HWND pane = Control(IDC_PREVIEW);
  PostMessageA(pane, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(path.front().x, path.front().y));
  for (size_t i = 1; i < path.size(); ++i)
    PostMessageA(pane, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(path[i].x, path[i].y));
  PostMessageA(pane, WM_LBUTTONUP, 0, MAKELPARAM(path.back().x, path.back().y));
}

// Takes the same way as the title bar's close button: default handling turns it into the WM_CLOSE
// that Spied records.
void DialogHost::CloseButton() { PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); }
