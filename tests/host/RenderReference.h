// What the engine makes of a buffer, for comparing a host's result with:
// the engine run directly on the samples, laid out as a host delivers them.
#pragma once

#include <cstdint>
#include <vector>

#include "api/PluginApi.h"

// samples: width x height interleaved pixels of planes samples (8 or 16
// bits by imageMode). Returns the rendered buffer; the extra planes stay.
std::vector<uint8_t> ReferenceSpectrum(const std::vector<uint8_t>& samples, int width, int height,
                                       int planes, int16 imageMode, int16 brightness);
