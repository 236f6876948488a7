// The output a well-formed case must leave: the filter area's colour planes
// replaced by the double-precision centred magnitude spectrum (within 1),
// the planes beyond them as delivered (16-bit ones clamped to 32768), and
// everything outside the area as delivered.
#pragma once

#include <string>
#include <vector>

#include "HostileHost.h"

// The float precision of a plane's largest magnitude that a sample may be
// off by, besides 1: 2^-21 of it.
constexpr double FloatSlack = 1.0 / (1 << 21);

// Appends a problem for every sample that differs; the number of samples
// compared goes to `compared`.
void CheckAgainstReference(const HostileHost& host, int32 brightness,
                           std::vector<std::string>* problems, long* compared);
