// A host may call the DLL with any floating-point state and unload it right
// after any call. The same bytes come out with one thread and with several
// whatever rounding, flushing or x87 precision the host's thread has, and the
// host finds its own state again after each selector; and the DLL loaded,
// run (a whole filter run, one stopped by abortProc, the dialog closed with
// OK and with Cancel) and freed two hundred times in one process keeps
// working, with no thread of its own left behind.
#ifndef _WIN32_WINNT
#define _WIN32_WINNT 0x0600
#endif
#include <windows.h>
#include <commctrl.h>
#if !defined(__aarch64__)
#include <xmmintrin.h>
#endif

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "DialogCatcher.h"
#include "RenderReference.h"
#include "ThreadCount.h"
#include "api/InstanceData.h"
#include "engine/threads/RenderThreads.h"

namespace {

typedef void(PSAPI* PluginEntry)(int16 selector, void* record, intptr_t* data, int16* result);

std::string PluginPath() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH - 1);
  std::string folder = path;
  folder.erase(folder.find_last_of('\\') + 1);
  return folder + "Spectravelle.8bf";
}

#if defined(__aarch64__)
uint64_t Fpcr() {
  uint64_t value;
  __asm__ volatile("mrs %0, fpcr" : "=r"(value));
  return value;
}

void SetFpcr(uint64_t value) { __asm__ volatile("msr fpcr, %0" : : "r"(value)); }

// ARM64's control bits: rounding (23:22), flush to zero (24), default NaN
// (25), alternative half precision (26).
constexpr uint64_t FpcrControl = 0x7c00000;

struct FloatCase {
  const char* name;
  uint64_t fpcr;
};

// Round down, up, toward zero; flush to zero with default NaNs.
const FloatCase floatCases[] = {
    {"RoundDown", 0x800000}, {"RoundUp", 0x400000}, {"RoundTowardZero", 0xc00000},
    {"FlushAndDefaultNaN", 0x3000000},
};

void SetFloatState(const FloatCase& floats) { SetFpcr(floats.fpcr); }
bool HasFloatState(const FloatCase& floats) {
  return (Fpcr() & FpcrControl) == (floats.fpcr & FpcrControl);
}
void SetDefaultFloatState() { SetFpcr(0); }
#else
uint16_t X87Control() {
  uint16_t control = 0;
  __asm__ volatile("fnstcw %0" : "=m"(control));
  return control;
}

void SetX87Control(uint16_t control) { __asm__ volatile("fldcw %0" : : "m"(control)); }

// The rounding, flushing and precision bits; the flags are the host's to
// collect as it computes.
constexpr unsigned MxcsrControl = 0xffc0;
constexpr uint16_t X87ControlBits = 0x1f3f;

struct FloatCase {
  const char* name;
  unsigned mxcsr;
  uint16_t x87;
};

// Round down, up, toward zero; flush to zero with denormals read as zero;
// x87 in single precision rounding up, and in extended precision toward zero.
const FloatCase floatCases[] = {
    {"RoundDown", 0x3f80, 0x027f},      {"RoundUp", 0x5f80, 0x027f},
    {"RoundTowardZero", 0x7f80, 0x027f}, {"FlushAndDenormalsZero", 0x9fc0, 0x027f},
    {"X87SingleUp", 0x1f80, 0x087f},    {"X87ExtendedTowardZero", 0x1f80, 0x0f7f},
};

void SetFloatState(const FloatCase& floats) {
  SetX87Control(floats.x87);
  _mm_setcsr(floats.mxcsr);
}
bool HasFloatState(const FloatCase& floats) {
  return (_mm_getcsr() & MxcsrControl) == (floats.mxcsr & MxcsrControl) &&
         (X87Control() & X87ControlBits) == (floats.x87 & X87ControlBits);
}
void SetDefaultFloatState() {
  _mm_setcsr(0x1f80);
  SetX87Control(0x027f);
}
#endif

// An image delivered whole, hooks that can stop the render at a chosen
// poll, and a record that asks for nothing else.
struct Host {
  int width, height, planes;
  std::vector<uint8_t> image, in, out;
  FilterRecord record{};
  PlatformData platform{};
  intptr_t data = 0;
  int16 result = 0;
  int abortCalls = 0;
  int stopAt = 0;  // 0: never
  // Set by the host before each call and read back after it.
  const FloatCase* floats = nullptr;
  std::vector<std::string> stateChanges;

  Host(int w, int h, int p) : width(w), height(h), planes(p) {
    image.resize(size_t(w) * h * p);
    for (size_t k = 0; k < image.size(); ++k) image[k] = uint8_t((k * 7919 + k / 977) % 251);
    record.imageSize = Point{int16(h), int16(w)};
    record.wholeSize = record.imageSize;
    record.planes = int16(p);
    record.imageMode = p == 3 ? plugInModeRGBColor : plugInModeGrayScale;
    record.filterRect = Rect{0, 0, int16(h), int16(w)};
    record.inLayerPlanes = int16(p);
    record.advanceState = Deliver;
    record.abortProc = Abort;
    record.displayPixels = DisplayNothing;
    record.platformData = &platform;
    record.maxSpace = record.bufferSpace = 1 << 20;
  }

  void Call(PluginEntry entry, int16 selector) {
    current = this;
    if (floats != nullptr) SetFloatState(*floats);
    entry(selector, &record, &data, &result);
    if (floats != nullptr) {
      if (!HasFloatState(*floats)) stateChanges.push_back("selector " + std::to_string(selector));
      SetDefaultFloatState();
    }
    current = nullptr;
  }

  // The selectors of a run; the result of the first that fails.
  int16 Run(PluginEntry entry, std::initializer_list<int16> selectors) {
    for (int16 selector : selectors) {
      Call(entry, selector);
      if (result != noErr) break;
    }
    return result;
  }

  static Host* current;
  static OSErr PSAPI Deliver() {
    current->in = current->image;
    current->out = current->image;
    current->record.inData = current->in.data();
    current->record.outData = current->out.data();
    current->record.inRowBytes = current->record.outRowBytes = current->width * current->planes;
    current->record.inColumnBytes = current->record.outColumnBytes = int16(current->planes);
    current->record.inPlaneBytes = current->record.outPlaneBytes = 1;
    return noErr;
  }
  static Boolean PSAPI Abort() {
    ++current->abortCalls;
    return current->stopAt != 0 && current->abortCalls >= current->stopAt;
  }
  static OSErr PSAPI DisplayNothing(const PSPixelMap*, const VRect*, int32, int32, void*) {
    return noErr;
  }
};

Host* Host::current = nullptr;

constexpr std::initializer_list<int16> wholeRun = {filterSelectorStart, filterSelectorContinue,
                                                    filterSelectorFinish};

class ScopedThreads {
 public:
  explicit ScopedThreads(int threads) {
    SetEnvironmentVariableA("SPECTRAVELLE_THREADS", std::to_string(threads).c_str());
  }
  ~ScopedThreads() { SetEnvironmentVariableA("SPECTRAVELLE_THREADS", nullptr); }
};

class PluginModule : public testing::Test {
 protected:
  void SetUp() override {
    module = LoadLibraryA(PluginPath().c_str());
    ASSERT_NE(module, nullptr) << PluginPath();
    entry = reinterpret_cast<PluginEntry>(reinterpret_cast<void*>(GetProcAddress(module, "PluginMain")));
    ASSERT_NE(entry, nullptr);
  }
  void TearDown() override {
    if (module != nullptr) FreeLibrary(module);
  }
  HMODULE module = nullptr;
  PluginEntry entry = nullptr;
};

// The process's thread pool runs callbacks of anyone in the process and
// leaves each thread in whatever floating-point state the last one left it.
// These occupy `threads` of its threads at once, each leaving (or, reading,
// finding) the state on its thread.
struct PoolThreads {
  const FloatCase* floats = nullptr;
  bool read = false;
  int threads = 0;
  volatile LONG arrived = 0;
  volatile LONG foreign = 0;  // threads that found another state
  HANDLE all = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  ~PoolThreads() { CloseHandle(all); }

  static VOID CALLBACK Occupy(PTP_CALLBACK_INSTANCE, PVOID context) {
    PoolThreads* pool = static_cast<PoolThreads*>(context);
    if (InterlockedIncrement(&pool->arrived) == pool->threads) SetEvent(pool->all);
    // Each callback holds its thread until all are there: every one runs on
    // a thread of its own.
    WaitForSingleObject(pool->all, 10000);
    if (pool->read) {
      if (!HasFloatState(*pool->floats)) InterlockedIncrement(&pool->foreign);
    } else {
      SetFloatState(*pool->floats);
    }
  }

  // Runs them and waits for their end; the threads that found another state.
  static int Run(const FloatCase& floats, bool read, int threads) {
    PoolThreads pool;
    pool.floats = &floats;
    pool.read = read;
    pool.threads = threads;
    PTP_CLEANUP_GROUP group = CreateThreadpoolCleanupGroup();
    TP_CALLBACK_ENVIRON environment;
    InitializeThreadpoolEnvironment(&environment);
    SetThreadpoolCallbackCleanupGroup(&environment, group, nullptr);
    for (int t = 0; t < threads; ++t) TrySubmitThreadpoolCallback(&Occupy, &pool, &environment);
    CloseThreadpoolCleanupGroupMembers(group, FALSE, nullptr);
    CloseThreadpoolCleanupGroup(group);
    DestroyThreadpoolEnvironment(&environment);
    return int(pool.foreign);
  }
};

// More than any render here asks for.
constexpr int OccupiedThreads = 8;

struct Image {
  int width, height, planes;
};

// Gray and RGB, each large enough for several threads (RenderThreadsForWork).
const Image images[] = {{700, 600, 1}, {520, 300, 3}, {1031, 257, 1}};

TEST_F(PluginModule, TheHostsFloatStateChangesNoByteAndIsItsOwnAgainAfterEachSelector) {
  for (const Image& image : images) {
    std::vector<uint8_t> expected;
    {
      ScopedThreads one(1);
      Host host(image.width, image.height, image.planes);
      ASSERT_EQ(host.Run(entry, wholeRun), noErr);
      expected = host.out;
      if (image.planes == 1) {
        ASSERT_EQ(expected, ReferenceSpectrum(host.image, image.width, image.height, 1,
                                              plugInModeGrayScale, 50));
      }
    }
    for (const FloatCase& floats : floatCases) {
      for (int threads : {1, 4}) {
        SCOPED_TRACE(testing::Message() << image.width << "x" << image.height << "x" << image.planes
                                        << ", " << floats.name << ", " << threads << " threads");
        ScopedThreads count(threads);
        // The pool's threads as another user of the pool left them.
        PoolThreads::Run(floats, false, OccupiedThreads);
        Host host(image.width, image.height, image.planes);
        host.floats = &floats;
        ASSERT_EQ(host.Run(entry, wholeRun), noErr);
        EXPECT_TRUE(host.out == expected) << "the same bytes as in the default state";
        EXPECT_EQ(host.stateChanges, std::vector<std::string>{}) << "the host's state is its own";
        EXPECT_EQ(PoolThreads::Run(floats, true, OccupiedThreads), 0)
            << "the pool's threads have the state they had before the render";
      }
    }
  }
}

// Loads, runs and frees the DLL `times` times; false at the first failure.
void LoadRunAndFree(int times, int* mostThreads) {
  const std::string path = PluginPath();
  std::vector<uint8_t> expected;
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  for (int round = 0; round < times; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    HMODULE module = LoadLibraryA(path.c_str());
    ASSERT_NE(module, nullptr);
    PluginEntry entry = reinterpret_cast<PluginEntry>(reinterpret_cast<void*>(GetProcAddress(module, "PluginMain")));
    ASSERT_NE(entry, nullptr);
    {
      // A whole run, with every thread the process may use.
      Host host(700, 600, 1);
      ASSERT_EQ(host.Run(entry, wholeRun), noErr);
      if (expected.empty()) {
        expected = ReferenceSpectrum(host.image, 700, 600, 1, plugInModeGrayScale, 50);
      }
      ASSERT_TRUE(host.out == expected);
    }
    {
      // Stopped at the third poll, while the workers are in the row pass.
      Host host(700, 600, 1);
      host.stopAt = 3;
      EXPECT_EQ(host.Run(entry, wholeRun), userCanceledErr);
      EXPECT_EQ(host.abortCalls, 3);
    }
    {
      // The dialog, with its preview rendered by the workers, closed with OK.
      DialogCatcher ok(IDOK);
      Host host(700, 600, 1);
      ASSERT_EQ(host.Run(entry, {filterSelectorParameters, filterSelectorPrepare,
                                 filterSelectorStart, filterSelectorContinue,
                                 filterSelectorFinish}),
                noErr);
      EXPECT_EQ(ok.windows.size(), 1u);
      ASSERT_TRUE(host.out == expected);
    }
    {
      DialogCatcher cancel(IDCANCEL);
      Host host(700, 600, 1);
      EXPECT_EQ(host.Run(entry, {filterSelectorParameters, filterSelectorPrepare,
                                 filterSelectorStart}),
                userCanceledErr);
      EXPECT_EQ(cancel.windows.size(), 1u);
    }
    ASSERT_NE(FreeLibrary(module), 0);
    ASSERT_EQ(GetModuleHandleA(path.c_str()), nullptr) << "the DLL is unloaded";
    const int threads = ThreadsOfThisProcess();
    if (threads > *mostThreads) *mostThreads = threads;
  }
}

// Two hundred rounds; fifty under the emulated ARM64 Wine, where a round
// takes about a second.
#if defined(__aarch64__)
constexpr int kLoadRounds = 50;
#else
constexpr int kLoadRounds = 200;
#endif

TEST(PluginUnload, LoadedRunAndFreedRoundAfterRoundKeepsWorking) {
  const int before = ThreadsOfThisProcess();
  ASSERT_GT(before, 0);
  int most = before;
  LoadRunAndFree(kLoadRounds, &most);
  if (HasFatalFailure()) return;
  const int after = ThreadsOfThisProcess();
  // The process's thread pool keeps the threads it lent for whatever asks
  // next: at most one render's workers. A thread of the DLL's own that
  // outlived its call would add one at every round.
  EXPECT_LE(most, before + MaxRenderThreads);
  EXPECT_LE(after, before + MaxRenderThreads);
  std::printf("threads: %d before, %d after, at most %d\n", before, after, most);
}

}  // namespace
