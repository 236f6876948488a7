// The floating-point state a render computes in, whatever state its caller
// runs with: a host may set any rounding, precision or flushing, and the
// same samples must come out. Every thread of a render enters it and leaves
// it again, so that the caller's thread and a lent worker thread both get
// their own state back.
#pragma once

#include <cstdint>

struct FloatState {
  uint32_t mxcsr;
  // The x87 environment (control, status, tag words and pointers), as
  // fnstenv stores it: 32-bit code reaches x87 in the C runtime's functions.
  uint16_t x87[14];
  // ARM64's control register: rounding, flushing, default NaN, traps.
  uint64_t fpcr;
};

// Round to nearest, every exception masked, denormals kept as they are
// (neither flushed to zero nor read as zero): MXCSR 0x1f80, the state every
// x86 system starts a thread in, so that the floats are those of any build's
// default. On x87, 53-bit precision and round to nearest (control word
// 0x027f), which makes its doubles round as SSE2's do.
constexpr uint32_t RenderMxcsr = 0x1f80;
constexpr uint16_t RenderX87Control = 0x027f;
// On ARM64 the same: FPCR 0 is round to nearest, no flushing to zero, NaNs
// as computed, no exception trapped, the state Windows starts a thread in.
constexpr uint64_t RenderFpcr = 0;

// Saves the calling thread's state and sets the render's.
FloatState EnterRenderFloatState();
// Sets the render's again, after a call into code that may have changed it.
void SetRenderFloatState();
// Gives the thread back the state saved by EnterRenderFloatState.
void LeaveRenderFloatState(const FloatState& saved);

// Holds the render's state for the scope of one call.
class RenderFloatScope {
 public:
  RenderFloatScope() : saved(EnterRenderFloatState()) {}
  ~RenderFloatScope() { LeaveRenderFloatState(saved); }
  RenderFloatScope(const RenderFloatScope&) = delete;
  RenderFloatScope& operator=(const RenderFloatScope&) = delete;

 private:
  FloatState saved;
};
