#include "engine/threads/FloatState.h"

#if defined(__i386__) || defined(__x86_64__)
#include <xmmintrin.h>

void SetRenderFloatState() {
  _mm_setcsr(RenderMxcsr);
  const uint16_t control = RenderX87Control;
  __asm__ volatile("fldcw %0" : : "m"(control));
}

FloatState EnterRenderFloatState() {
  FloatState saved{};
  saved.mxcsr = _mm_getcsr();
  // fnstenv masks every x87 exception as it stores; the render's control
  // word follows at once.
  __asm__ volatile("fnstenv %0" : "=m"(saved.x87));
  SetRenderFloatState();
  return saved;
}

void LeaveRenderFloatState(const FloatState& saved) {
  // The caller's flags and masks as they were: nothing the render raised is
  // left pending for the caller's next instruction.
  __asm__ volatile("fldenv %0" : : "m"(saved.x87));
  _mm_setcsr(saved.mxcsr);
}
#elif defined(__aarch64__)
namespace {

uint64_t Fpcr() {
  uint64_t value;
  __asm__ volatile("mrs %0, fpcr" : "=r"(value));
  return value;
}

void SetFpcr(uint64_t value) { __asm__ volatile("msr fpcr, %0" : : "r"(value)); }

}  // namespace

void SetRenderFloatState() { SetFpcr(RenderFpcr); }

FloatState EnterRenderFloatState() {
  FloatState saved{};
  saved.fpcr = Fpcr();
  SetRenderFloatState();
  return saved;
}

void LeaveRenderFloatState(const FloatState& saved) { SetFpcr(saved.fpcr); }
#else
// Other processors: their defaults are what the render computes in.
void SetRenderFloatState() {}
FloatState EnterRenderFloatState() { return FloatState{}; }
void LeaveRenderFloatState(const FloatState&) {}
#endif
