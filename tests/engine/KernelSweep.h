// Every line kernel this build and this processor can run, the scalar steps
// first, for suites that run once per kernel.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/LineKernel.h"
#include "engine/reference/ScalarSteps.h"

inline std::vector<const LineKernel*> AvailableKernels() {
  std::vector<const LineKernel*> kernels{&ScalarLineKernel()};
  for (LineKernelId id : {LineKernelId::Sse2, LineKernelId::Avx2})
    if (const LineKernel* kernel = VectorLineKernel(id)) kernels.push_back(kernel);
  return kernels;
}

// The vector kernels alone, which the agreement suites hold to the scalar steps.
inline std::vector<const LineKernel*> VectorKernels() {
  std::vector<const LineKernel*> kernels = AvailableKernels();
  kernels.erase(kernels.begin());
  return kernels;
}

// Names a parameterised case after its kernel, so that a failure names it.
inline std::string KernelName(const testing::TestParamInfo<const LineKernel*>& info) {
  return info.param->name;
}

// What GoogleTest prints of a case's parameter.
inline void PrintTo(const LineKernel* kernel, std::ostream* os) { *os << kernel->name; }
