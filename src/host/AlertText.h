// The text of the host-too-old alert: placeholders ^0, ^1 and ^2 replaced by
// three texts. Portable, so the bounds are tested natively.
#pragma once

#include <cstddef>

// The size of the alert's text buffer, terminator included.
constexpr std::size_t AlertTextSize = 256;

// Writes message into out (outSize bytes, at least 1) with every ^0, ^1, ^2
// replaced by texts[0], texts[1], texts[2] (a null text counts as empty); a
// caret before anything else stays. What does not fit is cut off; out is
// always terminated.
void SubstitutePlaceholders(const char* message, const char* const texts[3], char* out,
                            std::size_t outSize);
