// The main of every 64-bit Windows test program: its tests run above 4 GB.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AboveFourGigabytes.h"

namespace {

int RunAllTests(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}

}  // namespace

int main(int argc, char** argv) { return RunAboveFourGigabytes(RunAllTests, argc, argv); }
