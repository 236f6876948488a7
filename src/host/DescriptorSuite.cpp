// Portable half of scripting: whether the host's descriptor suites can be used.
#include "host/ScriptParameters.h"

namespace {

// The lowest procedure counts accepted; a suite that reports more passes too.
constexpr int16 readProcsNeeded = 18;
constexpr int16 writeProcsNeeded = 16;

// The array has exactly readProcsNeeded entries. Raising that constant without adding a procedure
// would leave a null entry, and every suite would be refused.
bool AllReadProcsPresent(const ReadDescriptorProcs* procs) {
  const void* const all[readProcsNeeded] = {
      reinterpret_cast<const void*>(procs->openReadDescriptorProc),
      reinterpret_cast<const void*>(procs->closeReadDescriptorProc),
      reinterpret_cast<const void*>(procs->getKeyProc),
      reinterpret_cast<const void*>(procs->getIntegerProc),
      procs->getFloatProc, procs->getUnitFloatProc, procs->getBooleanProc, procs->getTextProc,
      procs->getAliasProc, procs->getEnumeratedProc, procs->getClassProc,
      procs->getSimpleReferenceProc, procs->getObjectProc, procs->getCountProc,
      procs->getStringProc, procs->getPinnedIntegerProc, procs->getPinnedFloatProc,
      procs->getPinnedUnitFloatProc};
  for (const void* proc : all) {
    if (proc == nullptr) return false;
  }
  return true;
}

}  // namespace

// The order matters: the version and count are checked before AllReadProcsPresent reads the
// pointers, since a table reporting fewer procedures may not extend to the last ones. The write
// suite is judged by its version and count alone.
bool DescriptorSuiteAvailable(const PIDescriptorParameters* record) {
  if (record == nullptr || record->descriptorParametersVersion != 0) return false;
  const ReadDescriptorProcs* read = record->readDescriptorProcs;
  const WriteDescriptorProcs* write = record->writeDescriptorProcs;
  if (read == nullptr || write == nullptr) return false;
  if (read->readDescriptorProcsVersion != 0 || read->numReadDescriptorProcs < readProcsNeeded)
    return false;
  if (write->writeDescriptorProcsVersion != 0 || write->numWriteDescriptorProcs < writeProcsNeeded)
    return false;
  return AllReadProcsPresent(read);
}
