/*
 * Expands the placeholders in one pass with a single running length, so inserted text is never
 * searched for placeholders itself.
 */
#include "host/AlertText.h"

namespace {

// Appends text at out[length], never past out[outSize - 2].
void Append(const char* text, char* out, std::size_t outSize, std::size_t& length) {
  for (; text != nullptr && *text != '\0' && length + 1 < outSize; ++text) out[length++] = *text;
}

}  // namespace

void SubstitutePlaceholders(const char* message, const char* const texts[3], char* out,
                            std::size_t outSize) {
  if (out == nullptr || outSize == 0) return;
  std::size_t length = 0;
  for (const char* c = message; c != nullptr && *c != '\0' && length + 1 < outSize; ++c) {
    // A caret at the very end is copied as it is, because the terminator behind it fails the digit
    // test.
    if (c[0] == '^' && c[1] >= '0' && c[1] <= '2') {
      Append(texts[c[1] - '0'], out, outSize, length);
      ++c;
    } else {
      out[length++] = *c;
    }
  }
  out[length] = '\0';
}
