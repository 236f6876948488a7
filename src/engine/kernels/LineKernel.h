// The implementations of the line passes, as tables chosen once and passed
// to the render. All of them give the same bits; the vector ones run
// several lines at once, one line per register lane.
#pragma once

#include "engine/transform/LanePlan.h"
#include "engine/render/RenderHooks.h"
#include "engine/samples/SampleLayout.h"

struct RenderWorkspace;
struct LineKernel;

enum class LineKernelId : int {
  Scalar = 0,  // the plain steps, one line at a time
  Sse2 = 1,    // four lines in the lanes of a 128-bit register
  Avx2 = 2,    // eight lines in a 256-bit register, where the processor has AVX2
  Neon = 3,    // four lines in the lanes of a 128-bit NEON register (ARM64)
};

// TransformLine on every line of the group, bit for bit.
using GroupTransform = void (*)(const ChirpPlan& plan, const LanePlan& lanePlan,
                                LaneScratch* scratch, int centre, int inverse,
                                const LineGroup& group);
// The render of a checked layout; the workspace keeps its buffers afterwards.
// Up to `threads` threads, the calling one included (the scalar steps: the
// calling thread alone).
using KernelRender = RenderStatus (*)(const LineKernel& kernel, const SampleLayout& layout,
                                      const RenderHooks& hooks, RenderWorkspace* workspace,
                                      int threads);

struct LineKernel {
  LineKernelId id;
  const char* name;  // "scalar", "SSE2", "AVX2" or "NEON", for tests and benchmarks
  int lanes;
  GroupTransform transformGroup;  // null for the scalar steps
  KernelRender render;
};

// The kernel a processor gets: on x86, AVX2 where it is built in and the
// processor has it, SSE2 otherwise; NEON on ARM64; the scalar steps in a
// build without vector kernels.
const LineKernel& ChooseLineKernel(bool processorHasAvx2);
// The same for the processor this runs on. A process on a processor without
// AVX2 never reaches an AVX2 instruction.
const LineKernel& ProcessorLineKernel();
// Whether the processor has AVX2 and the system saves its registers.
bool ProcessorHasAvx2();
// The vector kernel of that kind when this build has it and this processor
// runs it; null otherwise (and always for the scalar steps:
// ScalarLineKernel, kernels/ScalarKernel.h).
const LineKernel* VectorLineKernel(LineKernelId id);
