// The continue selector's render through the DLL with several threads: the
// host sees the same samples and the same callbacks, all on its own thread;
// the workers are lent by the process's thread pool while the render runs,
// and SPECTRAVELLE_THREADS=1 asks for none.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PluginHarness.h"
#include "ThreadCount.h"
#include "RenderReference.h"

namespace {

constexpr int16 height = 600;
constexpr int16 width = 700;

// A gray image delivered whole, with callbacks that note their thread and,
// at the progress call after the plane, the process's threads.
struct ThreadsHost {
  std::vector<uint8_t> image, in, out;
  FilterRecord record{};
  PlatformData platform{};
  intptr_t data = 0;
  int16 result = 0;
  DWORD hostThread = GetCurrentThreadId();
  int callsOffThread = 0;
  int abortCalls = 0;
  // The most threads seen at a callback: the render dismisses its workers
  // before its last progress call when little work is left.
  int mostThreadsAtCallbacks = -1;
};

ThreadsHost* host = nullptr;

void NoteThread() {
  if (GetCurrentThreadId() != host->hostThread) ++host->callsOffThread;
}

OSErr PSAPI Deliver() {
  NoteThread();
  host->in = host->image;
  host->out = host->image;
  host->record.inData = host->in.data();
  host->record.outData = host->out.data();
  host->record.inRowBytes = host->record.outRowBytes = width;
  return noErr;
}

void NoteThreadCount() {
  const int threads = ThreadsOfThisProcess();
  if (threads > host->mostThreadsAtCallbacks) host->mostThreadsAtCallbacks = threads;
}

Boolean PSAPI Abort() {
  NoteThread();
  NoteThreadCount();
  ++host->abortCalls;
  return 0;
}

void PSAPI Progress(int32, int32) {
  NoteThread();
  NoteThreadCount();
}

class PluginThreads : public testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    ASSERT_NE(LoadedPluginMain(), nullptr) << "Spectravelle.8bf with PluginMain";
    host = &state;
    state.image.resize(size_t(width) * height);
    for (size_t k = 0; k < state.image.size(); ++k) state.image[k] = uint8_t(k * 7919 % 251);
    FilterRecord& r = state.record;
    r.imageSize = Point{height, width};
    r.planes = 1;
    r.imageMode = plugInModeGrayScale;
    r.filterRect = Rect{0, 0, height, width};
    r.inLayerPlanes = 1;
    r.advanceState = Deliver;
    r.abortProc = Abort;
    r.progressProc = Progress;
    r.platformData = &state.platform;
    r.maxSpace = r.bufferSpace = 1 << 20;
    ASSERT_NE(SetEnvironmentVariableA("SPECTRAVELLE_THREADS", std::to_string(GetParam()).c_str()), 0);
  }
  void TearDown() override {
    SetEnvironmentVariableA("SPECTRAVELLE_THREADS", nullptr);
    host = nullptr;
  }
  void Call(int16 selector) { LoadedPluginMain()(selector, &state.record, &state.data, &state.result); }
  ThreadsHost state;
};

TEST_P(PluginThreads, TheHostSeesOneThreadsSamplesAndCallbacksOnItsOwnThread) {
  Call(filterSelectorStart);
  ASSERT_EQ(state.result, 0);
  const int before = ThreadsOfThisProcess();
  ASSERT_GT(before, 0);
  Call(filterSelectorContinue);
  ASSERT_EQ(state.result, 0);
  EXPECT_EQ(state.out, ReferenceSpectrum(state.image, width, height, 1, plugInModeGrayScale, 50));
  EXPECT_EQ(state.callsOffThread, 0);
  // Rows 0, 200, 400; columns 0, 200, 400, 600; after the plane.
  EXPECT_EQ(state.abortCalls, 8);
  if (GetParam() == 1) {
    EXPECT_EQ(state.mostThreadsAtCallbacks, before) << "one thread asks for no worker";
    EXPECT_EQ(ThreadsOfThisProcess(), before);
  } else {
    // The counts run in increasing order: each render wants more workers at
    // once than the process's thread pool kept from the one before.
    EXPECT_GT(state.mostThreadsAtCallbacks, before) << "workers run during the render";
    EXPECT_LE(state.mostThreadsAtCallbacks, before + GetParam() - 1);
    // The pool keeps the threads it lent, idle, for whatever asks next.
    EXPECT_LE(ThreadsOfThisProcess(), before + GetParam() - 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Counts, PluginThreads, testing::Values(1, 2, 5),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::to_string(info.param) + "threads";
                         });

}  // namespace
