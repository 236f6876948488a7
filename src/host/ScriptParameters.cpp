/*
 * Carries the brightness between the parameter block and the host's scripting descriptor: a
 * filter's start reads a played value into the block, and its finish writes the block's value out.
 * The block must exist before the read, or the value is dropped. Both closing functions dispose of
 * the descriptor handle in the record, so a descriptor serves one read and the write then supplies
 * a fresh one.
 */
#include "host/ScriptParameters.h"

#include "host/HostHandles.h"

namespace {

void ReadAmount(const ReadDescriptorProcs* procs, PIReadDescriptor reader, Parameters* block) {
  DescriptorKeyID key = 0;
  DescriptorTypeID type = 0;
  int32 flags = 0;
  // The type is not consulted: the value is always read as an integer.
  while (procs->getKeyProc(reader, &key, &type, &flags)) {
    if (key != keyAmount) continue;
    // A host that cannot read the value leaves this untouched, and so the
    // brightness keeps what it was.
    int32 value = block != nullptr ? block->brightness : 0;
    procs->getIntegerProc(reader, &value);
    // Only the low 16 bits are kept, so 65537 becomes 1 and 40000 becomes -25536.
    if (block != nullptr) block->brightness = int16(uint16(uint32(value)));
  }
}

}  // namespace

void ReadScriptParameters(InstanceData* instance) {
  FilterRecord* record = instance->filterRecord;
  PIDescriptorParameters* script = record->descriptorParameters;
  if (!DescriptorSuiteAvailable(script)) return;
  const ReadDescriptorProcs* procs = script->readDescriptorProcs;
  // The zero ends the key list.
  DescriptorKeyID keys[] = {keyAmount, 0};
  PIReadDescriptor reader = procs->openReadDescriptorProc(script->descriptor, keys);
  if (reader != nullptr) {
    ReadAmount(procs, reader, ParametersOf(record));
    OSErr err = CloseReader(script, record->handleProcs, &reader);
    // errMissingParameter only says that the descriptor held no Amnt.
    if (err != noErr && err != errMissingParameter) *instance->result = err;
  }
  // Set even when no reader opened; without the suite, the early return leaves showDialog as it
  // was.
  instance->showDialog = script->playInfo == plugInDialogDisplay ? 1 : 0;
}

OSErr CloseReader(PIDescriptorParameters* record, const HandleProcs* suite,
                  PIReadDescriptor* reader) {
  // The reader works on the descriptor, so it is closed before the handle is disposed of; its
  // error is returned after the cleanup.
  OSErr err = record->readDescriptorProcs->closeReadDescriptorProc(*reader);
  HostDisposeHandle(suite, record->descriptor);
  record->descriptor = nullptr;
  *reader = nullptr;
  return err;
}

void WriteScriptParameters(InstanceData* instance) {
  FilterRecord* record = instance->filterRecord;
  PIDescriptorParameters* script = record->descriptorParameters;
  const Parameters* block = ParametersOf(record);
  if (!DescriptorSuiteAvailable(script) || block == nullptr) return;
  const WriteDescriptorProcs* procs = script->writeDescriptorProcs;
  if (procs->openWriteDescriptorProc == nullptr) return;
  PIWriteDescriptor writer = procs->openWriteDescriptorProc();
  if (writer == nullptr) return;
  if (procs->putIntegerProc != nullptr) procs->putIntegerProc(writer, keyAmount, int32(block->brightness));
  CloseWriter(script, record->handleProcs, &writer);
}

void CloseWriter(PIDescriptorParameters* record, const HandleProcs* suite,
                 PIWriteDescriptor* writer) {
  HostDisposeHandle(suite, record->descriptor);
  record->descriptor = nullptr;
  // Stays null when the host has no close procedure, so the record never keeps the disposed
  // handle.
  Handle made = nullptr;
  if (record->writeDescriptorProcs->closeWriteDescriptorProc != nullptr)
    record->writeDescriptorProcs->closeWriteDescriptorProc(*writer, &made);
  record->descriptor = made;
  record->recordInfo = plugInDialogOptional;
  *writer = nullptr;
}
