#include "host/ParameterBlock.h"

#include <cstring>

#include "host/HostHandles.h"
#include "host/SystemBlocks.h"

namespace {

constexpr size_t wordSize = sizeof(char*);

// Whether a block of the host's holds a brightness: size bytes, where a
// service told the size.
bool HoldsBrightness(const char* block, size_t size) {
  if (block == nullptr || size < sizeof(Parameters) ||
      ReadableBytes(block, sizeof(Parameters)) < sizeof(Parameters))
    return false;
  // The bytes of one of our master records hold an address, not a
  // brightness: a host that keeps handles as bytes hands them back so.
  return !(size == TwoLevelMasterSize && ReadableBytes(block, size) == size &&
           LooksLikeTwoLevelMaster(block, size));
}

// Whether a block whose size no service tells holds a brightness: read only
// as far as the system says it is there.
bool MayHoldBrightness(const char* block) {
  return block != nullptr && ReadableBytes(block, sizeof(Parameters)) == sizeof(Parameters);
}

// The handle's first word, when the system says it is there.
const char* FirstWord(Handle handle) {
  return ReadableBytes(handle, wordSize) == wordSize ? *handle : nullptr;
}

// Whether the handle leads through its first word to a block that holds a
// brightness.
bool Examine(const FilterRecord& record) {
  const Handle handle = record.parameters;
  if (handle == nullptr) return false;
  size_t size = 0;
  if (IsOwnTwoLevelHandle(handle)) return SystemBlockSize(*handle, &size) && size >= sizeof(Parameters);
  // Any other handle is the host's, of any shape and from anywhere.
  const char* first = FirstWord(handle);
  if (IsTwoLevelHandle(handle)) {
    // Ours from an earlier load that the host kept, or a copy of one: its
    // data address holds only while that is still a block of ours.
    return SystemBlockSize(first, &size) && size >= sizeof(Parameters);
  }
  if (HandleSuiteTellsSizes(record.handleProcs)) {
    if (first == nullptr) return false;
    const int32 reported = record.handleProcs->getSizeProc(handle);
    return HoldsBrightness(first, reported > 0 ? size_t(reported) : 0);
  }
  const char* global = nullptr;
  // A global handle whose first word is not its data (no Windows lays them
  // out so) is none, as every reader of the block follows that word.
  if (MovableGlobalBlock(handle, &global, &size)) return first == global && HoldsBrightness(global, size);
  if (first == nullptr) return false;
  // The data may be global memory, which tells its size.
  if (SystemBlockSize(first, &size)) return HoldsBrightness(first, size);
  return MayHoldBrightness(first);
}

// A suite's handle is read as every reader of the block reads it: through
// its first word, the data address.
Handle NewParameterHandle(const HandleProcs* suite) {
  if (HandleSuiteUsable(suite)) {
    Handle handle = suite->newProc(sizeof(Parameters));
    if (handle != nullptr) {
      char* data = const_cast<char*>(FirstWord(handle));
      if (data != nullptr && ReadableBytes(data, sizeof(Parameters)) == sizeof(Parameters)) {
        // A host's fresh block need not be zero-filled.
        std::memset(data, 0, sizeof(Parameters));
        return handle;
      }
      suite->disposeProc(handle);
    }
  }
  return NewTwoLevelHandle(sizeof(Parameters));
}

}  // namespace

bool ParameterBlockUsable(const FilterRecord& record) { return Examine(record); }

void MakeParameterBlock(InstanceData* instance) {
  FilterRecord* record = instance->filterRecord;
  if (ParameterBlockUsable(*record)) return;
  record->parameters = NewParameterHandle(record->handleProcs);
  if (record->parameters == nullptr) {
    SetResultWord(instance, memFullErr);
    return;
  }
  ParametersOf(record)->brightness = DefaultBrightness;
}
