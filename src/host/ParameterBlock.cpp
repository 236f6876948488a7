#include "host/ParameterBlock.h"

#include "host/HostHandles.h"
#include "host/SystemBlocks.h"
#include "host/TwoLevelHandle.h"

namespace {

// getSizeProc is the suite's third procedure; a suite too short for the
// rest may still count it.
bool SuiteTellsSizes(const HandleProcs* suite) {
  return suite != nullptr && suite->handleProcsVersion == 1 && suite->numHandleProcs >= 3 &&
         suite->getSizeProc != nullptr;
}

// The block's size, or false when nothing tells it.
bool KnownBlockSize(const FilterRecord& record, size_t* size) {
  const Handle handle = record.parameters;
  if (TwoLevelHandleSize(handle, size)) return true;
  // A suite's getSizeProc knows the suite's handles only, so ours come first.
  if (SuiteTellsSizes(record.handleProcs)) {
    const int32 reported = record.handleProcs->getSizeProc(handle);
    *size = reported > 0 ? size_t(reported) : 0;
    return true;
  }
  return SystemBlockSize(*handle, size);
}

}  // namespace

bool ParameterBlockUsable(const FilterRecord& record) {
  if (record.parameters == nullptr || *record.parameters == nullptr) return false;
  size_t size = 0;
  return !KnownBlockSize(record, &size) || size >= sizeof(Parameters);
}

void MakeParameterBlock(InstanceData* instance) {
  FilterRecord* record = instance->filterRecord;
  if (ParameterBlockUsable(*record)) return;
  record->parameters = NewTwoLevelHandle(sizeof(Parameters));
  if (record->parameters == nullptr) {
    SetResultWord(instance, memFullErr);
    return;
  }
  ParametersOf(record)->brightness = DefaultBrightness;
}
