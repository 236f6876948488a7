// The choice of the line kernel.
#include <gtest/gtest.h>

#include <string>

#include "KernelSweep.h"

namespace {

#if defined(SPECTRAVELLE_VECTOR_KERNELS) && defined(__aarch64__)

// Every ARM64 processor has NEON, and nothing else is offered there.
TEST(LineKernelChoice, Arm64RunsNeonWhateverIsAskedOfAvx2) {
  // The argument must make no difference here, so both values are held to the same kernel.
  for (bool avx2 : {false, true}) {
    const LineKernel& chosen = ChooseLineKernel(avx2);
    EXPECT_EQ(chosen.id, LineKernelId::Neon);
    EXPECT_STREQ(chosen.name, "NEON");
    EXPECT_EQ(chosen.lanes, 4);
    EXPECT_NE(chosen.transformGroup, nullptr);
  }
  // Addresses are compared: the processor's choice has to be the very object the lookup by id
  // returns.
  EXPECT_EQ(&ProcessorLineKernel(), VectorLineKernel(LineKernelId::Neon));
  EXPECT_FALSE(ProcessorHasAvx2());
  EXPECT_EQ(VectorLineKernel(LineKernelId::Sse2), nullptr);
  EXPECT_EQ(VectorLineKernel(LineKernelId::Avx2), nullptr);
  EXPECT_EQ(VectorLineKernel(LineKernelId::Scalar), nullptr) << "the scalar steps live apart";
}

// Joining the names in list order checks the order too, and a missing, extra or repeated kernel
// changes the string.
TEST(LineKernelChoice, EveryKernelHasItsOwnName) {
  std::string names;
  for (const LineKernel* kernel : AvailableKernels()) names += std::string(kernel->name) + " ";
  EXPECT_EQ(names, "scalar NEON ");
}

#elif defined(SPECTRAVELLE_VECTOR_KERNELS)

// The AVX2 answer is passed in, so both choices can be checked on any processor; just the kernel's
// fields are read and no pass is run.
TEST(LineKernelChoice, WithoutAvx2TheProcessorGetsSse2) {
  EXPECT_EQ(ChooseLineKernel(false).id, LineKernelId::Sse2);
}

// The 32-bit plug-in has it too: its 8 registers hold twice the lanes.
TEST(LineKernelChoice, WithAvx2EveryBuildGetsAvx2) {
  EXPECT_EQ(ChooseLineKernel(true).id, LineKernelId::Avx2);
  EXPECT_EQ(ChooseLineKernel(true).lanes, 8);
}

TEST(LineKernelChoice, AVectorKernelIsOfferedOnlyWhereItRuns) {
  const LineKernel* sse2 = VectorLineKernel(LineKernelId::Sse2);
  // An assertion that ends the test, since the next line dereferences the pointer.
  ASSERT_NE(sse2, nullptr);
  EXPECT_EQ(sse2->lanes, 4);
  EXPECT_EQ(VectorLineKernel(LineKernelId::Scalar), nullptr) << "the scalar steps live apart";
  const LineKernel* avx2 = VectorLineKernel(LineKernelId::Avx2);
  // Null exactly when the processor lacks AVX2, so a caller can use the pointer itself as the
  // test.
  EXPECT_EQ(avx2 != nullptr, ProcessorHasAvx2());
  if (avx2 != nullptr) {
    EXPECT_EQ(avx2->lanes, 8);
  }
  // The null group is the mark by which KernelPlanes.cpp falls back to the reference steps.
  EXPECT_EQ(ScalarLineKernel().transformGroup, nullptr);
  EXPECT_EQ(ScalarLineKernel().lanes, 1);
}

TEST(LineKernelChoice, EveryKernelHasItsOwnName) {
  std::string names;
  for (const LineKernel* kernel : AvailableKernels()) names += std::string(kernel->name) + " ";
  EXPECT_EQ(names, ProcessorHasAvx2() ? "scalar SSE2 AVX2 " : "scalar SSE2 ");
}

#else

// Without vector kernels the argument has no effect, and a lookup by any vector id gives null.
TEST(LineKernelChoice, WithoutVectorKernelsEveryProcessorGetsTheScalarSteps) {
  EXPECT_EQ(&ChooseLineKernel(true), &ScalarLineKernel());
  EXPECT_EQ(&ChooseLineKernel(false), &ScalarLineKernel());
  EXPECT_EQ(VectorLineKernel(LineKernelId::Sse2), nullptr);
  EXPECT_EQ(VectorLineKernel(LineKernelId::Avx2), nullptr);
  EXPECT_EQ(VectorLineKernel(LineKernelId::Neon), nullptr);
}

#endif

}  // namespace
