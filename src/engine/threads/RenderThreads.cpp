#include "engine/threads/RenderThreads.h"

namespace {

int Capped(int64_t threads) {
  if (threads < 1) return 1;
  return threads > MaxRenderThreads ? MaxRenderThreads : int(threads);
}

// A whole number from 1 on, digits only; 0 for anything else. Large values
// stop growing once past the cap.
int64_t PositiveNumber(const char* text) {
  if (text == nullptr || *text == '\0') return 0;
  int64_t value = 0;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9') return 0;
    if (value <= MaxRenderThreads) value = value * 10 + (*c - '0');
  }
  return value;
}

}  // namespace

int RenderThreadsFor(int usableProcessors, const char* setting) {
  const int64_t chosen = PositiveNumber(setting);
  return Capped(chosen > 0 ? chosen : usableProcessors);
}

int RenderThreadsForWork(int threads, int32_t width, int32_t height, int32_t planes) {
  const int64_t samples = int64_t(width) * int64_t(height) * int64_t(planes);
  const int64_t worth = samples / SamplesPerThread;
  return Capped(worth < threads ? worth : threads);
}
