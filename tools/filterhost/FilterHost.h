// The host's side of one filter session: the image, the record it hands the
// plug-in, the buffers it delivers and the state it keeps between runs.
#pragma once

#include <cstdint>
#include <vector>

#include "Image.h"
#include "api/PluginApi.h"

struct HostSettings {
  Rect filterRect{0, 0, 0, 0};  // empty: the whole image
  bool useRect = false;
  std::vector<uint8_t> mask;     // one byte per image pixel, empty for none
  bool handleSuite = true;
  bool dialog = false;
  intptr_t window = 0;
};

struct Delivery {
  Rect rect{0, 0, 0, 0};
  int16 loPlane = 0;
  int16 hiPlane = -1;
  std::vector<uint8_t> buffer;
};

struct FilterHost {
  HostSettings settings;
  Image source;  // the image at the start of the run
  Image result;  // what the run makes of it
  FilterRecord record{};
  PlatformData platform{};
  PIDescriptorParameters script{};
  Str255 errorString{};
  Delivery in, out, mask;
  bool outPending = false;  // out holds plug-in output not yet taken into result
};

// The host of the callbacks; the API's callbacks carry no context.
FilterHost* CurrentHost();
void SetCurrentHost(FilterHost* host);

// The image mode and the filter case that the record gives for an image.
int16 ImageModeOf(const Image& image);
int16 FilterCaseOf(const HostSettings& settings, const Image& image);

// Fills the record for a run on host.source as a real host would; keeps
// what the record held between runs (the parameter block).
void PrepareRecord(FilterHost& host);

// Delivers the plug-in's current request; the advanceState of the record.
OSErr PSAPI HostAdvanceState();
// True while the record asks for data.
bool RequestPending(const FilterRecord& record);
// Takes the last delivered output into host.result, within filterRect and
// through the mask.
void CommitOutput(FilterHost& host);
