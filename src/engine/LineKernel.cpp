/*
 * Picks the kernel from what the build contains and what the processor runs, and keeps the choice
 * in one variable for the whole process. ActiveLineKernel settles it on first use;
 * SelectLineKernel replaces it, but only with a kernel that is available.
 */
#include "engine/LineKernel.h"

namespace {

bool Avx2Built() {
#if defined(SPECTRAVELLE_AVX2)
  return true;
#else
  return false;
#endif
}

// __SSE2__ means the compiler may use SSE2 anywhere in this file, so unlike AVX2 it gets no test
// at run time.
bool Sse2Built() {
#if defined(__SSE2__)
  return true;
#else
  return false;
#endif
}

// Chosen on first use, so that a process on a processor without AVX2 never
// reaches an AVX2 instruction.
int activeKernel = -1;

}  // namespace

LineKernel ChooseLineKernel(bool processorHasAvx2) {
  if (processorHasAvx2 && Avx2Built()) return LineKernel::Avx2;
  return Sse2Built() ? LineKernel::Sse2 : LineKernel::Scalar;
}

bool ProcessorHasAvx2() {
#if defined(SPECTRAVELLE_AVX2)
  // Also checks that the system saves the 256-bit registers.
  return __builtin_cpu_supports("avx2") != 0;
#else
  return false;
#endif
}

const char* LineKernelName(LineKernel kernel) {
  switch (kernel) {
    case LineKernel::Scalar: return "scalar";
    case LineKernel::Sse2: return "SSE2";
    case LineKernel::Avx2: return "AVX2";
  }
  return "?";
}

bool LineKernelAvailable(LineKernel kernel) {
  switch (kernel) {
    case LineKernel::Scalar: return true;
    case LineKernel::Sse2: return Sse2Built();
    case LineKernel::Avx2: return Avx2Built() && ProcessorHasAvx2();
  }
  return false;
}

LineKernel ActiveLineKernel() {
  // Kernel values start at 0, so a negative one can only mean that nothing is chosen yet; an
  // earlier SelectLineKernel therefore stands.
  if (activeKernel < 0) activeKernel = int(ChooseLineKernel(ProcessorHasAvx2()));
  return LineKernel(activeKernel);
}

bool SelectLineKernel(LineKernel kernel) {
  if (!LineKernelAvailable(kernel)) return false;
  activeKernel = int(kernel);
  return true;
}

int LanesOf(LineKernel kernel) {
  switch (kernel) {
    case LineKernel::Scalar: return 1;
    case LineKernel::Sse2: return 4;
    case LineKernel::Avx2: return 8;
  }
  return 1;
}
