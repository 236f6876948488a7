// The property-list reader on any bytes, and every decision a host takes
// from what it read: no read outside the list, no crash, no endless loop.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "PluginEnabling.h"
#include "PluginProperties.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PluginProperties properties;
  std::string message;
  PropertyListStatus status = ReadPluginProperties(data, size, properties, message);
  if (status != PropertyListStatus::Ok) {
    if (message.empty()) std::abort();
    return 0;
  }
  for (int mode = 0; mode < 16; ++mode) DecideModeEnabled(properties, mode);
  for (int filterCase = 0; filterCase <= kFilterCaseCount + 1; ++filterCase) DecideFilterCase(properties, filterCase);
  EnabledModesText(properties);
  OsTypeText(properties.kind);
  return 0;
}
