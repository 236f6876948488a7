/*
 * Maps an executable's path to a HostKind in two steps: FileNameOfPath cuts off the folders, then
 * DetectHost searches a fixed table. Unlisted names give HostOther.
 */
#include "host/HostKind.h"

#include <cstring>

std::atomic<HostKind> hostKind{HostOther};

namespace {

struct KnownHost {
  const char* fileName;
  HostKind kind;
};

// Photoshop shipped under both spellings of its executable.
const KnownHost knownHosts[] = {
    {"Photoshp.exe", HostPhotoshop}, {"Photoshop.exe", HostPhotoshop},
    {"Fireworks.exe", HostFireworks}, {"AfterFX.exe", HostAfterEffects},
    {"premiere.exe", HostPremiere},
};

}  // namespace

HostKind DetectHost(const char* fileName) {
  if (fileName == nullptr) return HostOther;
  for (const KnownHost& host : knownHosts) {
    if (std::strcmp(fileName, host.fileName) == 0) return host.kind;
  }
  return HostOther;
}

// path must not be null. A path ending in a backslash yields an empty name, which DetectHost takes
// for HostOther.
const char* FileNameOfPath(const char* path) {
  const char* lastSeparator = std::strrchr(path, '\\');
  return lastSeparator == nullptr ? path : lastSeparator + 1;
}
