// The selectors natively, through PluginMain with the stand-ins of the
// Windows seams: the paths that the DLL tests also take, here under the
// sanitizers, with buffers exactly as large as each request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CampaignPlugin.h"
#include "EngineMemoryCounters.h"
#include "StandIns.h"
#include "host/PluginMain.h"

namespace {

struct Beyond {
  Rect filterRect;
  bool dialog;
};

class FilterRectBeyondTheImage : public ::testing::TestWithParam<Beyond> {};

TEST_P(FilterRectBeyondTheImage, RendersWhereItMeetsTheImage) {
  ResetStandIns();
  SimulatedHost host(&PluginMain, 16, 16, 1, plugInModeGrayScale);
  host.record.filterRect = GetParam().filterRect;
  EXPECT_EQ(host.Run(GetParam().dialog), noErr);
  EXPECT_EQ(StandInDialogs().opened, GetParam().dialog ? 1 : 0);
  if (GetParam().dialog) {
    EXPECT_EQ(StandInDialogs().previewResult, noErr) << "the preview's render";
  }
  EXPECT_FALSE(host.inChanged);
  host.Release();
  EXPECT_EQ(EngineBlocksLive(), 0);
  EXPECT_EQ(SystemBlocksLive(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FilterRectBeyondTheImage,
    ::testing::Values(Beyond{{0, 0, 17, 16}, true}, Beyond{{0, 0, 16, 17}, true},
                      Beyond{{4, 4, 20, 20}, true}, Beyond{{-1, 0, 16, 16}, true},
                      Beyond{{-32768, -32768, 32767, 32767}, true},
                      Beyond{{32767, 32767, -32768, -32768}, false},
                      Beyond{{0, 0, 17, 16}, false}, Beyond{{20, 20, 30, 30}, false}));

// Selectors out of the protocol's order each give a result and touch
// nothing that was not delivered.
TEST(Selectors, OutOfOrderSequencesEachGiveAResult) {
  ResetStandIns();
  const int16 sequences[][6] = {
      {filterSelectorContinue, filterSelectorStart, filterSelectorContinue, -1},
      {filterSelectorFinish, filterSelectorFinish, filterSelectorContinue, -1},
      {filterSelectorStart, filterSelectorAbout, filterSelectorContinue, filterSelectorFinish,
       filterSelectorFinish, -1},
      {filterSelectorParameters, 6, filterSelectorStart, -7, filterSelectorContinue, -1},
  };
  for (const auto& sequence : sequences) {
    SimulatedHost host(&PluginMain, 9, 7, 3, plugInModeRGBColor);
    for (int i = 0; sequence[i] != -1; ++i) {
      const int16 result = host.Call(sequence[i]);
      const bool known = sequence[i] >= 0 && sequence[i] <= 5;
      EXPECT_EQ(result, known ? noErr : filterBadParameters) << i;
    }
    EXPECT_FALSE(host.inChanged);
  }
  EXPECT_EQ(EngineBlocksLive(), 0);
  EXPECT_EQ(SystemBlocksLive(), 0);
}

// A host's parameter handle: its master pointer and the size its suite
// reports.
struct HostBlock {
  char* data;
  int32 size;
};

int32 PSAPI ReportedSize(Handle h) { return reinterpret_cast<HostBlock*>(h)->size; }

struct ShortBlock {
  const char* name;
  int16 procedures;  // that the host's suite counts
  bool purged;
};

class HostParameterBlock : public ::testing::TestWithParam<ShortBlock> {};

// The block's size comes from the suite wherever it counts getSizeProc, the
// third procedure, also when it is too short for anything else.
TEST_P(HostParameterBlock, ThatCannotHoldTheParametersIsReplaced) {
  ResetStandIns();
  std::vector<char> oneByte(1, 0x3C);
  HostBlock block{GetParam().purged ? nullptr : oneByte.data(), 1};
  HandleProcs suite{};
  suite.handleProcsVersion = 1;
  suite.numHandleProcs = GetParam().procedures;
  suite.getSizeProc = &ReportedSize;
  SimulatedHost host(&PluginMain, 8, 6, 1, plugInModeGrayScale);
  host.record.handleProcs = &suite;
  host.record.parameters = &block.data;
  EXPECT_EQ(host.Run(false), noErr);
  EXPECT_NE(host.record.parameters, &block.data);
  EXPECT_EQ(oneByte[0], 0x3C);
  host.Release();
  EXPECT_EQ(SystemBlocksLive(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, HostParameterBlock,
                         ::testing::Values(ShortBlock{"CompleteSuite", 8, false},
                                           ShortBlock{"SuiteOfThree", 3, false},
                                           ShortBlock{"Purged", 8, true},
                                           ShortBlock{"PurgedWithoutSuite", 0, true}),
                         [](const ::testing::TestParamInfo<ShortBlock>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
