// A host laid out by the test: the plug-in DLL loaded through its exports,
// a FilterRecord of a small gray image, and an advanceState that delivers
// what the plug-in asks for.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DialogCatcher.h"
#include "GuardedBuffer.h"
#include "api/InstanceData.h"

typedef void(PSAPI* PluginEntry)(int16 selector, void* record, intptr_t* data, int16* result);

// The PluginMain of Spectravelle.8bf, found beside the test program or one
// folder up.
PluginEntry LoadedPluginMain();
// The file name of this process's executable.
std::string ExecutableName();

class PluginHarness : public testing::Test {
 protected:
  static constexpr int16 rows = 6;
  static constexpr int16 columns = 10;
  static constexpr int16 unset = 0x5A5A;

  FilterRecord record{};
  intptr_t data = 0;
  int16 result = unset;
  PlatformData platform{};
  std::vector<uint8_t> image;
  std::vector<uint8_t> inBuffer, outBuffer;
  int advanceCalls = 0;
  OSErr advanceResult = noErr;
  // Set: every delivery puts inData and outData against a no-access page on
  // this side, so that a step outside them faults.
  bool guarded = false;
  GuardSide guardSide = GuardSide::After;
  std::unique_ptr<GuardedBuffer> guardedIn, guardedOut;
  // Closes with OK every dialog, message box and about box the plug-in opens.
  DialogCatcher dialogs;

  void SetUp() override;
  void TearDown() override;
  void Call(int16 selector, void* about = nullptr);
  // The instance data behind the slot, on hosts that keep it there directly.
  InstanceData* Instance() const { return reinterpret_cast<InstanceData*>(data); }
  bool RequestCleared() const;
  bool RequestIsFilterRect() const;
  const Parameters* Block() const { return ParametersOf(&record); }
  // What the last delivery's output buffer holds now.
  std::vector<uint8_t> DeliveredOutput() const;

 private:
  static OSErr PSAPI Advance();
  OSErr Deliver();
};
