// Every line kernel this build and this processor can run, the scalar steps
// first, for suites that run once per kernel.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/kernels/LineKernel.h"
#include "engine/kernels/ScalarKernel.h"

inline std::vector<const LineKernel*> AvailableKernels() {
  std::vector<const LineKernel*> kernels{&ScalarLineKernel()};
  for (LineKernelId id : {LineKernelId::Sse2, LineKernelId::Avx2, LineKernelId::Neon})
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

// The thread counts the suites run each kernel with: one, a few (two, and
// odd ones that divide no block of lines evenly), and every processor.
inline std::vector<int> ThreadCounts() {
  std::vector<int> counts{1, 2, 3, 7};
  const int processors = int(std::thread::hardware_concurrency());
  if (processors > 7) counts.push_back(processors);
  return counts;
}

// A vector kernel with a thread count, for suites that hold every pair to
// the scalar steps.
struct KernelThreads {
  const LineKernel* kernel;
  int threads;
};

inline std::vector<KernelThreads> VectorKernelsWithThreadCounts() {
  std::vector<KernelThreads> pairs;
  for (const LineKernel* kernel : VectorKernels())
    for (int threads : ThreadCounts()) pairs.push_back({kernel, threads});
  return pairs;
}

inline std::string KernelThreadsName(const testing::TestParamInfo<KernelThreads>& info) {
  return std::string(info.param.kernel->name) + "_" + std::to_string(info.param.threads) +
         "threads";
}

inline void PrintTo(const KernelThreads& pair, std::ostream* os) {
  *os << pair.kernel->name << " with " << pair.threads << " threads";
}
