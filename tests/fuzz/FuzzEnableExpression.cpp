// The enable expression on any text, for any image mode and depth: a
// result or an error, never a crash or a stack overflow.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "EnableExpression.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  EnableContext context{data[0] % 17 - 1, data[1] % 33};
  std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
  EnableResult result = EvaluateEnableExpression(text, context);
  if (!result.valid && result.error.empty()) std::abort();
  if (result.valid && !result.error.empty()) std::abort();
  return 0;
}
