// The continue selector's render as the host sees it: the record's buffers,
// strides, image mode, parameter block and callbacks, and the result word.
#include "host/FilterRender.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "EngineMemoryCounters.h"
#include "api/ImageMode.h"
#include "host/RecordRender.h"

namespace {

// A 4 x 4 image of one mode, delivered whole, with callbacks that record.
class RecordHost {
 public:
  // Sets up a delivery that the render accepts as it stands; a test then spoils or changes single
  // fields before it calls the render.
  RecordHost(int planes, int16 mode) : bytes(BytesPerSample(mode)) {
    const int rowBytes = 4 * planes * bytes;
    // Every sample 1, in either size.
    in.assign(size_t(rowBytes) * 4, 0);
    // Only the first byte of each sample is set. In 16-bit modes the bytes 1, 0 read as 1 on a
    // little-endian machine.
    for (size_t at = 0; at < in.size(); at += size_t(bytes)) in[at] = 1;
    // A recognisable filling, so that a test can tell bytes the render never wrote.
    out.assign(in.size(), 0xA5);
    record.imageMode = mode;
    record.planes = int16(planes);
    record.inData = in.data();
    record.outData = out.data();
    record.inRowBytes = record.outRowBytes = rowBytes;
    // Delivered as the plug-in asks: the whole 4 x 4 area, every plane.
    record.inRect = record.outRect = record.maskRect = Rect{0, 0, 4, 4};
    // The high plane is inclusive: four planes are 0 to 3. The low planes stay 0 from the record's
    // initialisation.
    record.inHiPlane = record.outHiPlane = int16(planes - 1);
    // The record takes the address of a pointer to the block, not of the block itself, hence the
    // extra member master.
    record.parameters = &master;
    record.abortProc = &Abort;
    record.progressProc = &Progress;
    instance.result = &result;
    instance.filterRecord = &record;
    instance.workRect = Rect{0, 0, 4, 4};
    // The callbacks get no context argument, so they reach their host through this pointer. It
    // names the host constructed last: when two are alive, calls made while the first renders are
    // counted on the second.
    current = this;
  }
  ~RecordHost() { current = nullptr; }

  int bytes;
  std::vector<unsigned char> in, out;
  Parameters parameters{1};
  // Points into this same object, as do the pointers set in the constructor, so a RecordHost must
  // not be copied or moved.
  char* master = reinterpret_cast<char*>(&parameters);
  FilterRecord record{};
  InstanceData instance{};
  // A value that no test expects, so that a result word left unwritten is noticed.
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
  // With four planes of one byte a row has 16 bytes, and the index is 2 * 16 + 2 * 4 = 40. For
  // 16-bit samples this would be one byte of the sample only.
  return host.out[size_t(2) * host.record.outRowBytes + 2 * size_t(host.record.planes) * host.bytes];
}

// Four planes in RGB mode are three that are transformed and one transparency plane. Progress
// counts all four, while the abort callback is polled for the three transformed ones, three times
// each.
TEST(FilterRender, RendersThroughTheHostsCallbacksAndParameterBlock) {
  RecordHost host(4, plugInModeRGBColor);
  RenderSpectrum(&host.instance);
  EXPECT_EQ(host.result, noErr);
  EXPECT_EQ(Centre(host), 20) << "samples of 1 at brightness 1";
  // The transparency plane is done with the render's end.
  const std::vector<std::pair<int, int>> progress = {{1, 4}, {2, 4}, {3, 4}, {4, 4}};
  EXPECT_EQ(host.progress, progress);
  EXPECT_EQ(host.abortCalls, 3 * 3) << "rows, columns and the plane itself";
  EXPECT_EQ(host.record.inColumnBytes, 4) << "missing column strides are filled in";
  EXPECT_EQ(host.record.outColumnBytes, 4);
}

// Each host is rendered before the next one is constructed, so that its callbacks still reach it.
TEST(FilterRender, ReportsEveryOutcomeInTheResultWord) {
  RecordHost stopped(1, plugInModeGrayScale);
  stopped.abortAnswer = true;
  RenderSpectrum(&stopped.instance);
  EXPECT_EQ(stopped.result, userCanceledErr);
  // A stop at the very first poll leaves the output with its filling.
  EXPECT_EQ(stopped.out, std::vector<unsigned char>(stopped.out.size(), 0xA5));

  RecordHost noInput(1, plugInModeGrayScale);
  noInput.record.inData = nullptr;
  RenderSpectrum(&noInput.instance);
  EXPECT_EQ(noInput.result, filterBadParameters);

  RecordHost noMemory(1, plugInModeGrayScale);
  FailEngineAllocation(1);
  RenderSpectrum(&noMemory.instance);
  // Set back straight after the render, before the next case runs.
  FailEngineAllocation(0);
  EXPECT_EQ(noMemory.result, memFullErr);

  // Only the result pointer is set and the record stays null. The result starts at 0, so the error
  // code shows that it was written.
  InstanceData noRecord{};
  int16 result = 0;
  noRecord.result = &result;
  RenderSpectrum(&noRecord);
  EXPECT_EQ(result, filterBadParameters);
  EXPECT_EQ(EngineBlocksLive(), 0);
}

TEST(FilterRender, WithoutAParameterBlockTheBrightnessIs50) {
  RecordHost host(1, plugInModeGray16);
  // The host's own block holds brightness 1, which would give 20. Without it the centre becomes 20
  // * 50 = 1000, which also needs more than one byte.
  host.record.parameters = nullptr;
  RenderSpectrum(&host.instance);
  EXPECT_EQ(host.result, noErr);
  uint16 centre;
  // A row is 4 * 2 = 8 bytes, so the sample starts at byte 20. It is copied out because the buffer
  // is an array of bytes, not of uint16.
  std::memcpy(&centre, &host.out[2 * 8 + 2 * 2], 2);
  EXPECT_EQ(centre, 20 * DefaultBrightness);
}

TEST(FilterRender, AnEmptyWorkRectWritesNothingButFillsColumnStrides) {
  RecordHost host(3, plugInModeRGBColor);
  host.record.inColumnBytes = 0;
  // A negative stride counts as missing just as 0 does; both become 3, one byte for each plane.
  host.record.outColumnBytes = -1;
  // Left and right are both 2: four rows without a column.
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
  // The dialog's poll finds its count through the context it is handed.
  int dialogPolls = 0;
  RecordHost host(1, plugInModeGrayScale);
  DialogPoll dialog{[](void* polls) { return ++*static_cast<int*>(polls) == 2 ? 1 : 0; },
                    &dialogPolls, false};
  RenderWorkspace workspace{};
  EXPECT_EQ(RenderRecordArea(&host.record, host.instance.workRect, &workspace, 1, &dialog),
            userCanceledErr);
  EXPECT_TRUE(dialog.stopped);
  EXPECT_EQ(dialogPolls, 2);
  EXPECT_EQ(host.abortCalls, 1) << "the host is not asked at the poll the dialog stopped";
  ReleaseRenderWorkspace(&workspace);

  DialogPoll quiet{[](void*) { return 0; }, nullptr, false};
  host.abortAnswer = true;
  EXPECT_EQ(RenderRecordArea(&host.record, host.instance.workRect, &workspace, 1, &quiet),
            userCanceledErr);
  EXPECT_FALSE(quiet.stopped) << "the host's abort is not the dialog's";
  ReleaseRenderWorkspace(&workspace);
}

// A delivery the render cannot stay inside: each is refused before a byte of
// either buffer is read or written. The buffers are exactly as large as
// their strides say, so that the sanitizer sees any access past them.
struct Delivery {
  const char* name;
  int16 mode, planes, width, height;
  int32 inRowBytes, outRowBytes;  // 0: the row's size
  void (*change)(FilterRecord&);  // what else the host got wrong, or null
};

// These functions each spoil one field of an otherwise consistent record. Here three planes are
// counted, but the high plane becomes 1, so only planes 0 and 1 are delivered.
void FewerInputPlanes(FilterRecord& r) { r.inHiPlane = int16(r.planes - 2); }
void FewerOutputPlanes(FilterRecord& r) { r.outLoPlane = 1; }
// Two 8-bit planes take 2 bytes a pixel; this claims 4.
void WideColumns(FilterRecord& r) { r.inColumnBytes = 2 * r.planes; }
void PlanarOutput(FilterRecord& r) { r.outColumnBytes = 1; }
void ShorterInput(FilterRecord& r) { r.inRect.bottom = int16(r.inRect.bottom - 1); }
void NarrowerOutput(FilterRecord& r) { r.outRect.right = int16(r.outRect.right - 1); }

// The stride rows fall short of width * planes * bytes per sample: six 16-bit gray pixels need 12
// bytes and get 6, five RGBA pixels need 20 and get 19, and four RGB pixels of 16 bits need 24 and
// get 23, here with a negative sign.
const Delivery refused[] = {
    {"Gray16RowOfSixIn6Bytes", plugInModeGray16, 1, 6, 3, 6, 0, nullptr},
    {"Gray8RowOf17In8OutputBytes", plugInModeGrayScale, 1, 17, 3, 0, 8, nullptr},
    {"RgbaRowOneByteShort", plugInModeRGBColor, 4, 5, 4, 19, 0, nullptr},
    {"NegativeShortStride", plugInModeRGB48, 3, 4, 3, 0, -23, nullptr},
    {"FewerInputPlanesThanCounted", plugInModeRGBColor, 3, 4, 4, 0, 0, &FewerInputPlanes},
    {"FewerOutputPlanesThanCounted", plugInModeGrayScale, 2, 4, 4, 0, 0, &FewerOutputPlanes},
    {"ColumnsWiderThanPixels", plugInModeGrayScale, 2, 4, 4, 0, 0, &WideColumns},
    {"PlanarOutput", plugInModeRGBColor, 3, 4, 4, 0, 0, &PlanarOutput},
    {"AreaBelowTheInput", plugInModeGrayScale, 1, 4, 4, 0, 0, &ShorterInput},
    {"AreaRightOfTheOutput", plugInModeGray16, 1, 4, 4, 0, 0, &NarrowerOutput},
};

class RefusedDelivery : public ::testing::TestWithParam<Delivery> {};

TEST_P(RefusedDelivery, IsBadParametersWithNothingTouched) {
  const Delivery& d = GetParam();
  const int32 row = int32(d.width) * d.planes * BytesPerSample(d.mode);
  const int32 inStride = d.inRowBytes != 0 ? d.inRowBytes : row;
  const int32 outStride = d.outRowBytes != 0 ? d.outRowBytes : row;
  std::vector<unsigned char> in(size_t(inStride < 0 ? -inStride : inStride) * d.height, 7);
  std::vector<unsigned char> out(size_t(outStride < 0 ? -outStride : outStride) * d.height, 0xA5);
  const std::vector<unsigned char> inBefore = in, outBefore = out;
  FilterRecord record{};
  record.imageMode = d.mode;
  record.planes = d.planes;
  // Bottom-up rows start at the last row of the block.
  record.inData = in.data() + (inStride < 0 ? in.size() + inStride : 0);
  // The sum wraps round in size_t and comes out right: 3 rows at stride -23 make 69 bytes, and 69
  // - 23 = 46 is where the last row starts.
  record.outData = out.data() + (outStride < 0 ? out.size() + outStride : 0);
  record.inRowBytes = inStride;
  record.outRowBytes = outStride;
  record.inRect = record.outRect = Rect{0, 0, d.height, d.width};
  record.inHiPlane = record.outHiPlane = int16(d.planes - 1);
  // Applied last, since the lines above would otherwise overwrite the change.
  if (d.change != nullptr) d.change(record);
  InstanceData instance{};
  int16 result = 0;
  instance.result = &result;
  instance.filterRecord = &record;
  instance.workRect = Rect{0, 0, d.height, d.width};
  RenderSpectrum(&instance);
  EXPECT_EQ(result, filterBadParameters);
  EXPECT_EQ(in, inBefore);
  EXPECT_EQ(out, outBefore);
  EXPECT_EQ(EngineBlocksLive(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedDelivery, ::testing::ValuesIn(refused),
                         [](const ::testing::TestParamInfo<Delivery>& info) {
                           // The name becomes part of the test's name, so each must be unique and
                           // hold only letters, digits and underscores.
                           return std::string(info.param.name);
                         });

// Rows bottom up: inData and outData point at the top row of the area, and
// the rows below lie at lower addresses.
TEST(FilterRender, NegativeStridesRenderAsPositiveOnes) {
  RecordHost top(3, plugInModeRGBColor), bottom(3, plugInModeRGBColor);
  // 29 and 253 have no common factor, so the 48 bytes are all different and rows in the wrong
  // order cannot pass unnoticed.
  for (size_t at = 0; at < top.in.size(); ++at) top.in[at] = bottom.in[at] = uint8_t(at * 29 % 253);
  RenderSpectrum(&top.instance);
  ASSERT_EQ(top.result, noErr);
  const int32 row = top.record.inRowBytes;
  // The same rows stored the other way round.
  for (int r = 0; r < 4; ++r)
    std::memcpy(&bottom.in[size_t(3 - r) * row], &top.in[size_t(r) * row], size_t(row));
  // The top row is now the last in memory, at byte 3 * 12 = 36, and the negative stride leads from
  // there down to byte 0.
  bottom.record.inData = &bottom.in[size_t(3) * row];
  bottom.record.outData = &bottom.out[size_t(3) * row];
  bottom.record.inRowBytes = bottom.record.outRowBytes = -row;
  RenderSpectrum(&bottom.instance);
  ASSERT_EQ(bottom.result, noErr);
  for (int r = 0; r < 4; ++r)
    EXPECT_EQ(0, std::memcmp(&bottom.out[size_t(3 - r) * row], &top.out[size_t(r) * row], size_t(row)))
        << "row " << r;
}

}  // namespace
