/*
 * Checks the byte order of four-character codes and the double indirection through which a filter
 * record reaches its parameters.
 */
#include <gtest/gtest.h>

#include "api/InstanceData.h"

TEST(PluginApi, FourCharCodesPutTheFirstCharacterInTheHighByte) {
  EXPECT_EQ(FourCharCode("Amnt"), 0x416D6E74u);
  EXPECT_EQ(FourCharCode("8BIM"), 0x3842494Du);
  EXPECT_EQ(typeInteger, 0x6C6F6E67u);
}

TEST(PluginApi, ParametersAreReachedThroughTheMasterRecord) {
  Parameters block{75};
  char* master = reinterpret_cast<char*>(&block);
  FilterRecord record{};
  // The record holds the address of a pointer to the block, so master has to stay alive as long as
  // the record is used.
  record.parameters = &master;
  ASSERT_EQ(ParametersOf(&record), &block);
  EXPECT_EQ(ParametersOf(&record)->brightness, 75);
}

// Covers a missing handle, a handle to a null pointer and a null record.
TEST(PluginApi, MissingParametersGiveNoBlock) {
  FilterRecord record{};
  EXPECT_EQ(ParametersOf(&record), nullptr);
  char* empty = nullptr;
  record.parameters = &empty;
  EXPECT_EQ(ParametersOf(&record), nullptr);
  EXPECT_EQ(ParametersOf(nullptr), nullptr);
}
