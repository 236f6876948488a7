// Runs a piece of engine work under every line kernel this build and this
// processor can run, and puts the chosen kernel back afterwards.
#pragma once

#include <vector>

#include "engine/LineKernel.h"

inline std::vector<LineKernel> AvailableKernels() {
  std::vector<LineKernel> kernels;
  for (LineKernel k : {LineKernel::Scalar, LineKernel::Sse2, LineKernel::Avx2})
    if (LineKernelAvailable(k)) kernels.push_back(k);
  return kernels;
}

class KernelScope {
 public:
  explicit KernelScope(LineKernel kernel) : previous(ActiveLineKernel()) { SelectLineKernel(kernel); }
  ~KernelScope() { SelectLineKernel(previous); }
  KernelScope(const KernelScope&) = delete;
  KernelScope& operator=(const KernelScope&) = delete;

 private:
  LineKernel previous;
};
