// A host's handle suite and descriptor suites as tests lay them out: they
// record what the plug-in does with them and can be told to fail.
#pragma once

#include <cstddef>
#include <set>
#include <utility>
#include <vector>

#include "api/PluginApi.h"

struct FakeHandleSuite {
  HandleProcs procs{};
  bool failNew = false;
  bool failLock = false;
  Handle spare = nullptr;  // newProc hands this out once, without allocating, failNew or not
  int locks = 0;
  int unlocks = 0;
  std::set<Handle> live;
  std::vector<Handle> disposed;

  FakeHandleSuite();
  ~FakeHandleSuite();
  // A handle of the host's own shape: not global memory, no "OTOF".
  Handle Make(int32 size);
  // A handle of that shape around memory the test keeps, which getSizeProc
  // reports as `size` bytes; never freed by the suite.
  Handle Adopt(char* data, int32 size);
  std::vector<void*> adopted;
};

struct FakeScripting {
  ReadDescriptorProcs read{};
  WriteDescriptorProcs write{};
  PIDescriptorParameters record{};
  std::vector<std::pair<DescriptorKeyID, int32>> played;  // what the descriptor holds
  bool failOpenReader = false;
  bool failOpenWriter = false;
  bool failGetInteger = false;  // getIntegerProc then reports an error and writes nothing
  OSErr closeReaderError = 0;  // 0: errMissingParameter when a listed key was not read
  std::vector<DescriptorKeyID> keyList;
  Handle openedDescriptor = nullptr;
  int readerCloses = 0;
  std::vector<std::pair<DescriptorKeyID, int32>> written;
  int writerCloses = 0;
  Handle recorded;  // what closing the writer hands back
  size_t nextKey = 0;
  bool amountRead = false;
  FakeScripting* previous;

  FakeScripting();
  ~FakeScripting();
};

// The master record of a two-level handle as hosts lay it out: the data
// address, then "OTOF", padded to the address's alignment.
constexpr size_t OtofOffset = sizeof(char*);
constexpr size_t MasterRecordSize = sizeof(char*) == 4 ? 8 : 16;
// True when the master record carries "OTOF" behind the data address.
bool HasOtofSignature(Handle handle);

// A master record in global memory with "OTOF", as the plug-in makes its own
// handles; data holds size zero bytes.
Handle MakeTwoLevelHandleByHand(int32 size);
// True while the global block behind address is allocated.
bool GlobalBlockAlive(const void* address);
