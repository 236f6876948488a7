// What this load of the module takes for its own when a host hands it back.
#include <gtest/gtest.h>

#include <cstdint>

#include "host/OwnBlocks.h"

namespace {

// Addresses that nothing else in the program remembers.
const void* At(int i) { return reinterpret_cast<const void*>(uintptr_t(0x7A000000u + 16u * unsigned(i))); }

}  // namespace

TEST(OwnBlocks, OnlyWhatWasRememberedOfItsKindIsOwn) {
  EXPECT_FALSE(IsOwnBlock(OwnKind::Instance, At(1)));
  RememberOwnBlock(OwnKind::Instance, At(1));
  EXPECT_TRUE(IsOwnBlock(OwnKind::Instance, At(1)));
  EXPECT_FALSE(IsOwnBlock(OwnKind::Handle, At(1))) << "an instance is no handle";
  EXPECT_FALSE(IsOwnBlock(OwnKind::Instance, nullptr));
  RememberOwnBlock(OwnKind::Instance, nullptr);
  EXPECT_FALSE(IsOwnBlock(OwnKind::Instance, nullptr));
  ForgetOwnBlock(OwnKind::Instance, At(1));
  EXPECT_FALSE(IsOwnBlock(OwnKind::Instance, At(1)));
}

TEST(OwnBlocks, AFullTableForgetsTheOldestFirst) {
  // More than a table holds, each remembered once however often it is.
  for (int i = 100; i < 140; ++i) {
    RememberOwnBlock(OwnKind::Handle, At(i));
    RememberOwnBlock(OwnKind::Handle, At(i));
  }
  int kept = 0;
  for (int i = 100; i < 140; ++i) kept += IsOwnBlock(OwnKind::Handle, At(i)) ? 1 : 0;
  EXPECT_GT(kept, 8);
  EXPECT_LT(kept, 40);
  EXPECT_TRUE(IsOwnBlock(OwnKind::Handle, At(139))) << "the newest is kept";
  EXPECT_FALSE(IsOwnBlock(OwnKind::Handle, At(100))) << "the oldest made room";
  for (int i = 100; i < 140; ++i) ForgetOwnBlock(OwnKind::Handle, At(i));
  for (int i = 100; i < 140; ++i) EXPECT_FALSE(IsOwnBlock(OwnKind::Handle, At(i)));
}
