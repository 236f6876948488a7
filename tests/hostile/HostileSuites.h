// The hostile host's handle and descriptor suites, in the shapes a case
// asks for: complete, as old hosts have them, cut short, of another
// version, or with null procedures.
#pragma once

#include <vector>

#include "HostileCase.h"

struct HostileSuites {
  HandleProcs handleProcs{};
  ReadDescriptorProcs read{};
  WriteDescriptorProcs write{};
  PIDescriptorParameters descriptor{};

  // Lays the suites out for the case; the played descriptor is a handle of
  // the host's own shape.
  void Prepare(const HostileCase& c);
  // A handle of the host's shape around `data`, which getSizeProc reports as
  // `size` bytes; the suite never frees data.
  Handle Wrap(char* data, int32 size);
  // Whether handle is one of the suite's that is still alive.
  bool Holds(Handle handle) const;
  // Frees every handle of the host's shape that is still alive.
  void ReleaseAll();
};

// Whether the plug-in can use the suite as the case lays it out.
bool HandleSuiteComplete(Suite suite);
