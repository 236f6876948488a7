// SpectravelleCounted.8bf, found beside the program, with the controls of
// its counting heap.
#include <windows.h>

#include "CampaignPlugin.h"
#include "DialogCatcher.h"

namespace {

// Gives null for a module that did not load as well as for a missing export. The step through
// void* keeps compilers from warning about casts between function types.
template <typename Function>
Function Export(HMODULE module, const char* name) {
  return module == nullptr ? nullptr
                           : reinterpret_cast<Function>(
                                 reinterpret_cast<void*>(GetProcAddress(module, name)));
}

CampaignPlugin Load() {
  HMODULE module = LoadLibraryA("SpectravelleCounted.8bf");
  CampaignPlugin plugin{};
  plugin.entry = Export<PluginEntryPoint>(module, "PluginMain");
  plugin.failAllocation = Export<void (*)(int)>(module, "SpectravelleFailAllocation");
  plugin.allocationsRequested = Export<int (*)()>(module, "SpectravelleAllocationsRequested");
  plugin.heapBlocksLive = Export<int (*)()>(module, "SpectravelleHeapBlocksLive");
  // Callers test only entry, so a missing control clears it too. systemBlocksLive stays null from
  // the initialisation above.
  if (plugin.failAllocation == nullptr || plugin.allocationsRequested == nullptr ||
      plugin.heapBlocksLive == nullptr)
    plugin.entry = nullptr;
  return plugin;
}

}  // namespace

const CampaignPlugin& Plugin() {
  // Loaded once, at the first call, and never unloaded, so the pointers stay valid.
  static const CampaignPlugin plugin = Load();
  return plugin;
}

struct DialogAnswer::State {
  explicit State(bool confirm) : catcher(confirm ? IDOK : IDCANCEL) {}
  DialogCatcher catcher;
};

DialogAnswer::DialogAnswer(bool confirm) : state(std::make_unique<State>(confirm)) {}

// Defined here because unique_ptr needs the complete State to delete it.
DialogAnswer::~DialogAnswer() = default;
