#include "host/PluginMain.h"

#include <cstring>

#include "engine/threads/FloatState.h"
#include "host/HostDialogs.h"
#include "host/HostHandles.h"
#include "host/HostKind.h"
#include "host/ParameterBlock.h"
#include "host/ProcessThreads.h"
#include "host/Selectors.h"
#include "host/SystemBlocks.h"

namespace {

// Fireworks keeps the instance data in a handle of its own suite, locked for
// the length of one call.
InstanceData* AcquireFireworksInstance(FilterRecord* record, intptr_t* data, int16* result) {
  const HandleProcs* suite = record->handleProcs;
  Handle handle = reinterpret_cast<Handle>(*data);
  bool created = handle == nullptr;
  if (created) handle = HostNewHandle(suite, sizeof(InstanceData));
  if (handle == nullptr) return nullptr;
  auto* instance = reinterpret_cast<InstanceData*>(HostLockHandle(suite, handle));
  if (instance == nullptr) {
    if (created) HostDisposeHandle(suite, handle);
    return nullptr;
  }
  // A host's fresh block need not be zero-filled, and showDialog is read
  // before it is written when no parameters selector came first.
  if (created) std::memset(instance, 0, sizeof(InstanceData));
  instance->result = result;
  *result = noErr;
  instance->filterRecord = record;
  if (created) {
    // A memFullErr from here stays in the result word: only the selector's
    // own steps can overwrite it.
    PrepareParameters(instance);
    *data = reinterpret_cast<intptr_t>(handle);
  }
  return instance;
}

InstanceData* AcquireInstance(FilterRecord* record, intptr_t* data, int16* result) {
  auto* instance = reinterpret_cast<InstanceData*>(*data);
  bool created = instance == nullptr;
  if (created) {
    // Never freed: the host's slot holds the address for as long as the
    // module is loaded.
    instance = static_cast<InstanceData*>(NewSystemBlock(sizeof(InstanceData)));
    if (instance == nullptr) return nullptr;
    *data = reinterpret_cast<intptr_t>(instance);
  }
  instance->result = result;
  instance->filterRecord = record;
  if (created) PrepareParameters(instance);
  *result = noErr;
  return instance;
}

void Dispatch(int16 selector, InstanceData* instance) {
  // A purged or short block counts as none at every selector: a new one
  // takes its place before anything reads it.
  if (instance->filterRecord->parameters != nullptr) MakeParameterBlock(instance);
  switch (selector) {
    case filterSelectorParameters: DoParameters(instance); break;
    case filterSelectorPrepare: DoPrepare(instance); break;
    case filterSelectorStart: DoStart(instance); break;
    case filterSelectorContinue: DoContinue(instance); break;
    case filterSelectorFinish: DoFinish(instance); break;
    default: *instance->result = filterBadParameters; break;
  }
}

void Call(int16 selector, void* record, intptr_t* data, int16* result) {
  if (selector == filterSelectorAbout) {
    *result = noErr;
    RunAboutBox(static_cast<AboutRecord*>(record));
    return;
  }
  auto* filterRecord = static_cast<FilterRecord*>(record);
  if (filterRecord == nullptr || data == nullptr) {
    *result = filterBadParameters;
    return;
  }
  const HostKind host = hostKind.load(std::memory_order_relaxed);
  bool fireworks = host == HostFireworks;
  InstanceData* instance = fireworks ? AcquireFireworksInstance(filterRecord, data, result)
                                     : AcquireInstance(filterRecord, data, result);
  if (instance == nullptr) {
    *result = memFullErr;
    return;
  }
  // Asked anew at every call: the host may have changed the process's
  // processors or the variable since the last one.
  instance->renderThreads = RenderThreadsOfProcess();
  if (host == HostPremiere) {
    filterRecord->wholeSize.v = filterRecord->imageSize.v;
    filterRecord->wholeSize.h = filterRecord->imageSize.h;
  }
  Dispatch(selector, instance);
  if (fireworks) HostUnlockHandle(filterRecord->handleProcs, reinterpret_cast<Handle>(*data));
}

}  // namespace

extern "C" void PSAPI PluginMain(int16 selector, void* record, intptr_t* data, int16* result) {
  // Every outcome goes through the result word: without one nothing is done.
  if (result == nullptr) return;
  // The plug-in computes in a floating-point state of its own, whatever the
  // host's thread has, and the host finds its own again when the call returns.
  RenderFloatScope floats;
  Call(selector, record, data, result);
}
