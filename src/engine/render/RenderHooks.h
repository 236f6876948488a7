// How a render reaches its caller while it runs: the stop poll, progress,
// and the brightness, which the caller may change between two polls.
#pragma once

#include <cstdint>

#include "engine/threads/FloatState.h"

// The outcome of a render or of one of its passes.
enum RenderStatus : int {
  RenderDone = 0,
  RenderNoMemory = 1,  // a buffer or a plan could not be had
  RenderStopped = 2,   // the stop poll asked for it
  RenderRefused = 3,   // a layout without buffers
};

// Lines between two stop polls: often enough for the dialog to feel
// responsive, rarely enough to cost nothing.
constexpr int32_t StopPollInterval = 200;

struct RenderHooks {
  void* context;
  // Asked at lines 0, 200, 400, ... of each pass and after each colour
  // plane; true stops the render. Null: never stops.
  bool (*stop)(void* context);
  // After each colour plane: done of total planes. Null: not reported.
  void (*progress)(void* context, int32_t done, int32_t total);
  // The brightness that holds now, read when a plane's magnitudes are made.
  int32_t (*brightness)(void* context);
};

// The hooks call the caller's code (a host's callbacks, the dialog's
// message loop), which may leave the thread in another floating-point state:
// the render's is set again after each.
inline bool StopRequested(const RenderHooks* hooks) {
  if (hooks == nullptr || hooks->stop == nullptr) return false;
  const bool stop = hooks->stop(hooks->context);
  SetRenderFloatState();
  return stop;
}

inline void ReportProgress(const RenderHooks& hooks, int32_t done, int32_t total) {
  if (hooks.progress == nullptr) return;
  hooks.progress(hooks.context, done, total);
  SetRenderFloatState();
}

inline int32_t BrightnessNow(const RenderHooks& hooks) { return hooks.brightness(hooks.context); }
