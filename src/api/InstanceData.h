// The records the plug-in shares between its layers: the per-instance record
// kept through the host's data slot, the parameter block, and the host kind.
// Portable, so that the engine and the preview model build natively too.
#pragma once

#include "api/PluginApi.h"

enum HostKind : int32 {
  HostOther = 0,
  HostFireworks = 1,
  HostPhotoshop = 3,
  HostPremiere = 8,
  HostAfterEffects = 11,
};

struct InstanceData {
  int16* result;
  FilterRecord* filterRecord;
  int16 showDialog;
  Rect proxyRect;
  Rect workRect;
  int16 zoomLevel;
  double centreRow;
  double centreColumn;
  unsigned char* proxyPixels;
  unsigned char* proxyMask;
  int16 hasTransparency;
  unsigned char* transparencyCopy;
  // The threads a render may use, the calling one included: set by the host
  // layer at every selector from the processors the process may use (or
  // SPECTRAVELLE_THREADS); 0 and 1 mean the calling thread alone.
  int32 renderThreads;
};

// The parameter block the host keeps in FilterRecord.parameters: a handle
// whose master record's first word is the address of this block.
struct Parameters {
  int16 brightness;
};

constexpr int16 DefaultBrightness = 50;

inline Parameters* ParametersOf(const FilterRecord* record) {
  if (record == nullptr || record->parameters == nullptr || *record->parameters == nullptr)
    return nullptr;
  return reinterpret_cast<Parameters*>(*record->parameters);
}

// Every outcome reaches the host through its result word, when it gave one.
inline void SetResultWord(InstanceData* instance, OSErr result) {
  if (instance->result != nullptr) *instance->result = result;
}
