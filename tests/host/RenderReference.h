// What the engine makes of a buffer, for comparing a host's result with:
// RenderSpectrum run directly on a record that the test lays out.
#pragma once

#include <cstdint>
#include <vector>

#include "host/PluginApi.h"

// samples: width x height interleaved pixels of planes samples (8 or 16
// bits by imageMode). Returns the rendered buffer; the extra planes stay.
std::vector<uint8_t> ReferenceSpectrum(const std::vector<uint8_t>& samples, int width, int height,
                                       int planes, int16 imageMode, int16 brightness);
