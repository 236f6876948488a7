// The choice of the line kernel.
#include <gtest/gtest.h>

#include "KernelSweep.h"

namespace {

bool Is64BitX86() {
#if defined(__x86_64__)
  return true;
#else
  return false;
#endif
}

TEST(LineKernelChoice, WithoutAvx2TheProcessorGetsSse2) {
  EXPECT_EQ(ChooseLineKernel(false), LineKernel::Sse2);
}

TEST(LineKernelChoice, Avx2OnlyInThe64BitBuild) {
  // On a processor with AVX2 the answer still depends on the build: Avx2 where __x86_64__ is
  // defined, Sse2 otherwise.
  EXPECT_EQ(ChooseLineKernel(true), Is64BitX86() ? LineKernel::Avx2 : LineKernel::Sse2);
}

TEST(LineKernelChoice, TheDefaultFollowsTheProcessor) {
  EXPECT_EQ(ActiveLineKernel(), ChooseLineKernel(ProcessorHasAvx2()));
}

TEST(LineKernelChoice, AnUnavailableKernelIsRefusedAndNothingChanges) {
  const LineKernel before = ActiveLineKernel();
  EXPECT_EQ(SelectLineKernel(LineKernel::Avx2), ProcessorHasAvx2() && Is64BitX86());
  // Where the processor has AVX2 the call above may have switched the kernel, so "unchanged" is
  // checked just on processors without it.
  if (!ProcessorHasAvx2()) {
    EXPECT_EQ(ActiveLineKernel(), before);
  }
  ASSERT_TRUE(SelectLineKernel(LineKernel::Scalar));
  EXPECT_EQ(ActiveLineKernel(), LineKernel::Scalar);
  ASSERT_TRUE(SelectLineKernel(LineKernel::Sse2));
  EXPECT_EQ(ActiveLineKernel(), LineKernel::Sse2);
  // The selection outlives the test; a kernel left behind would fail TheDefaultFollowsTheProcessor
  // if that ran later.
  SelectLineKernel(before);
}

TEST(LineKernelChoice, The32BitBuildNeverHasAvx2) {
  if (!Is64BitX86()) {
    EXPECT_FALSE(LineKernelAvailable(LineKernel::Avx2));
  }
  EXPECT_TRUE(LineKernelAvailable(LineKernel::Sse2));
  EXPECT_EQ(LanesOf(LineKernel::Sse2), 4);
  // LanesOf answers for a kernel that cannot run here too: 8 is expected in both builds.
  EXPECT_EQ(LanesOf(LineKernel::Avx2), 8);
}

}  // namespace
