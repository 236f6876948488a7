// The continue selector's render as the host sees it: the record's buffers,
// strides, image mode, parameter block and callbacks, and the result word.
#include "host/FilterRender.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "EngineMemoryCounters.h"
#include "api/ImageMode.h"
#include "engine/RecordRender.h"

namespace {

// A 4 x 4 image of one mode, delivered whole, with callbacks that record.
class RecordHost {
 public:
  RecordHost(int planes, int16 mode) : bytes(BytesPerSample(mode)) {
    const int rowBytes = 4 * planes * bytes;
    // Every sample 1, in either size.
    in.assign(size_t(rowBytes) * 4, 0);
    for (size_t at = 0; at < in.size(); at += size_t(bytes)) in[at] = 1;
    out.assign(in.size(), 0xA5);
    record.imageMode = mode;
    record.planes = int16(planes);
    record.inData = in.data();
    record.outData = out.data();
    record.inRowBytes = record.outRowBytes = rowBytes;
    record.parameters = &master;
    record.abortProc = &Abort;
    record.progressProc = &Progress;
    instance.result = &result;
    instance.filterRecord = &record;
    instance.workRect = Rect{0, 0, 4, 4};
    current = this;
  }
  ~RecordHost() { current = nullptr; }

  int bytes;
  std::vector<unsigned char> in, out;
  Parameters parameters{1};
  char* master = reinterpret_cast<char*>(&parameters);
  FilterRecord record{};
  InstanceData instance{};
  int16 result = 12345;
  int abortCalls = 0;
  bool abortAnswer = false;
  std::vector<std::pair<int, int>> progress;

  static RecordHost* current;
  static Boolean PSAPI Abort() {
    ++current->abortCalls;
    return current->abortAnswer;
  }
  static void PSAPI Progress(int32 done, int32 total) { current->progress.emplace_back(done, total); }
};

RecordHost* RecordHost::current = nullptr;

// The byte of the first plane at row 2, column 2: the centre of the 4 x 4
// spectrum, where a constant image puts its mean.
int Centre(const RecordHost& host) {
  return host.out[size_t(2) * host.record.outRowBytes + 2 * size_t(host.record.planes) * host.bytes];
}

TEST(FilterRender, RendersThroughTheHostsCallbacksAndParameterBlock) {
  RecordHost host(4, plugInModeRGBColor);
  RenderSpectrum(&host.instance);
  EXPECT_EQ(host.result, noErr);
  EXPECT_EQ(Centre(host), 20) << "samples of 1 at brightness 1";
  const std::vector<std::pair<int, int>> progress = {{1, 4}, {2, 4}, {3, 4}};
  EXPECT_EQ(host.progress, progress);
  EXPECT_EQ(host.abortCalls, 3 * 3) << "rows, columns and the plane itself";
  EXPECT_EQ(host.record.inColumnBytes, 4) << "missing column strides are filled in";
  EXPECT_EQ(host.record.outColumnBytes, 4);
}

TEST(FilterRender, ReportsEveryOutcomeInTheResultWord) {
  RecordHost stopped(1, plugInModeGrayScale);
  stopped.abortAnswer = true;
  RenderSpectrum(&stopped.instance);
  EXPECT_EQ(stopped.result, userCanceledErr);
  EXPECT_EQ(stopped.out, std::vector<unsigned char>(stopped.out.size(), 0xA5));

  RecordHost noInput(1, plugInModeGrayScale);
  noInput.record.inData = nullptr;
  RenderSpectrum(&noInput.instance);
  EXPECT_EQ(noInput.result, filterBadParameters);

  RecordHost noMemory(1, plugInModeGrayScale);
  FailEngineAllocation(1);
  RenderSpectrum(&noMemory.instance);
  FailEngineAllocation(0);
  EXPECT_EQ(noMemory.result, memFullErr);

  InstanceData noRecord{};
  int16 result = 0;
  noRecord.result = &result;
  RenderSpectrum(&noRecord);
  EXPECT_EQ(result, filterBadParameters);
  EXPECT_EQ(EngineBlocksLive(), 0);
}

TEST(FilterRender, WithoutAParameterBlockTheBrightnessIs50) {
  RecordHost host(1, plugInModeGray16);
  host.record.parameters = nullptr;
  RenderSpectrum(&host.instance);
  EXPECT_EQ(host.result, noErr);
  uint16 centre;
  std::memcpy(&centre, &host.out[2 * 8 + 2 * 2], 2);
  EXPECT_EQ(centre, 20 * DefaultBrightness);
}

TEST(FilterRender, AnEmptyWorkRectWritesNothingButFillsColumnStrides) {
  RecordHost host(3, plugInModeRGBColor);
  host.record.inColumnBytes = 0;
  host.record.outColumnBytes = -1;
  host.instance.workRect = Rect{0, 2, 4, 2};
  const std::vector<unsigned char> before = host.out;
  RenderSpectrum(&host.instance);
  EXPECT_EQ(host.result, noErr);
  EXPECT_EQ(host.out, before);
  EXPECT_EQ(host.record.inColumnBytes, 3);
  EXPECT_EQ(host.record.outColumnBytes, 3);
  EXPECT_TRUE(host.progress.empty());
  EXPECT_EQ(host.abortCalls, 0);
}

TEST(FilterRender, TheDialogsPollComesBeforeTheHostsAbort) {
  static int dialogPolls;
  dialogPolls = 0;
  RecordHost host(1, plugInModeGrayScale);
  DialogPoll dialog{[] { return ++dialogPolls == 2 ? 1 : 0; }, false};
  RenderWorkspace workspace{};
  EXPECT_EQ(RenderRecordArea(&host.record, host.instance.workRect, &workspace, 1, &dialog),
            userCanceledErr);
  EXPECT_TRUE(dialog.stopped);
  EXPECT_EQ(host.abortCalls, 1) << "the host is not asked at the poll the dialog stopped";
  ReleaseRenderWorkspace(&workspace);

  DialogPoll quiet{[] { return 0; }, false};
  host.abortAnswer = true;
  EXPECT_EQ(RenderRecordArea(&host.record, host.instance.workRect, &workspace, 1, &quiet),
            userCanceledErr);
  EXPECT_FALSE(quiet.stopped) << "the host's abort is not the dialog's";
  ReleaseRenderWorkspace(&workspace);
}

TEST(DefaultColumnBytes, FillsOnlyMissingStrides) {
  struct Case {
    int16 mode;
    int16 planes;
    int32 in, out, expectedIn, expectedOut;
  };
  static const Case cases[] = {
      {plugInModeRGBColor, 3, 0, 0, 3, 3},   {plugInModeRGB48, 3, 0, 0, 6, 6},
      {plugInModeGrayScale, 2, -4, 8, 2, 8}, {plugInModeGray16, 1, 5, 0, 5, 2},
      {plugInModeRGB48, 4, 8, 8, 8, 8},
  };
  for (const Case& c : cases) {
    FilterRecord record{};
    record.imageMode = c.mode;
    record.planes = c.planes;
    record.inColumnBytes = c.in;
    record.outColumnBytes = c.out;
    DefaultColumnBytes(&record);
    EXPECT_EQ(record.inColumnBytes, c.expectedIn) << c.mode << " " << c.planes;
    EXPECT_EQ(record.outColumnBytes, c.expectedOut) << c.mode << " " << c.planes;
  }
}

TEST(TransformedPlaneCount, FollowsTheImageMode) {
  struct Case {
    int16 mode;
    int planes, expected;
  };
  static const Case cases[] = {
      {plugInModeGrayScale, 1, 1}, {plugInModeGrayScale, 2, 1}, {plugInModeGray16, 3, 1},
      {plugInModeRGBColor, 3, 3},  {plugInModeRGBColor, 4, 3},  {plugInModeRGB48, 5, 3},
      {plugInModeRGBColor, 2, 2},  {plugInModeCMYKColor, 4, 4}, {plugInModeMultichannel, 12, 8},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TransformedPlaneCount(c.mode, c.planes), c.expected) << c.mode << " " << c.planes;
}

}  // namespace
