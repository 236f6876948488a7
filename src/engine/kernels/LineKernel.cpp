/*
 * Holds one constant table for each vector kernel compiled in and picks among them: macros settle
 * what exists, and a processor check at run time decides on AVX2 alone. The tables are statics, so
 * callers receive references or pointers they never free.
 */
#include "engine/kernels/LineKernel.h"

#include "engine/kernels/LineGroups.h"
#include "engine/kernels/ScalarKernel.h"
#include "engine/render/VectorRender.h"

namespace {

#if defined(SPECTRAVELLE_VECTOR_KERNELS) && defined(__aarch64__)
// Defined beside its table, so the functions below name a table only where it exists.
#define SPECTRAVELLE_NEON 1
const LineKernel neonKernel{LineKernelId::Neon, "NEON", 4, &TransformGroupNeon, &RenderWithLanes};
#elif defined(SPECTRAVELLE_VECTOR_KERNELS)
#define SPECTRAVELLE_SSE2 1
const LineKernel sse2Kernel{LineKernelId::Sse2, "SSE2", 4, &TransformGroupSse2, &RenderWithLanes};
#endif
#if defined(SPECTRAVELLE_AVX2)
const LineKernel avx2Kernel{LineKernelId::Avx2, "AVX2", 8, &TransformGroupAvx2, &RenderWithLanes};
#endif

}  // namespace

bool ProcessorHasAvx2() {
#if defined(SPECTRAVELLE_AVX2)
  // Also checks that the system saves the 256-bit registers.
  return __builtin_cpu_supports("avx2") != 0;
#else
  return false;
#endif
}

const LineKernel& ChooseLineKernel(bool processorHasAvx2) {
#if defined(SPECTRAVELLE_AVX2)
  // Tested before the baseline kernels, so AVX2 wins where both are built in.
  if (processorHasAvx2) return avx2Kernel;
#endif
  (void)processorHasAvx2;
#if defined(SPECTRAVELLE_NEON)
  return neonKernel;
#elif defined(SPECTRAVELLE_SSE2)
  return sse2Kernel;
#else
  return ScalarLineKernel();
#endif
}

const LineKernel& ProcessorLineKernel() { return ChooseLineKernel(ProcessorHasAvx2()); }

const LineKernel* VectorLineKernel(LineKernelId id) {
  switch (id) {
    case LineKernelId::Scalar: return nullptr;
    case LineKernelId::Sse2:
#if defined(SPECTRAVELLE_SSE2)
      return &sse2Kernel;
#else
      return nullptr;
#endif
    case LineKernelId::Avx2:
#if defined(SPECTRAVELLE_AVX2)
      // Asks the processor itself, so requesting this id cannot hand out a table whose
      // instructions would fault.
      return ProcessorHasAvx2() ? &avx2Kernel : nullptr;
#else
      return nullptr;
#endif
    case LineKernelId::Neon:
#if defined(SPECTRAVELLE_NEON)
      return &neonKernel;
#else
      return nullptr;
#endif
  }
  // Reached only by a value outside the enumerators, since every case returns.
  return nullptr;
}
