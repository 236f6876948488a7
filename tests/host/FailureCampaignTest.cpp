// Allocation failure at every site and a stop at every poll, through whole
// filter runs and dialog sessions with their preview renders: each run ends
// with noErr, memFullErr or userCanceledErr; a run that did not finish
// leaves the output it was handed as it was; nothing stays allocated, and
// the input is never written. The same cases run natively (the dispatch with
// stand-ins) and under Wine (the counting test build of the DLL).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "CampaignPlugin.h"

namespace {

struct Scenario {
  const char* name;
  int width, height, planes;
  int16 mode;
  bool dialog, confirm;
  Rect filterRect;  // all zeros: the whole image
};

const Scenario scenarios[] = {
    {"Rgb", 37, 23, 3, plugInModeRGBColor, false, true, {}},
    {"RgbaTall", 9, 411, 4, plugInModeRGBColor, false, true, {}},
    {"Gray16WithAlpha", 20, 13, 2, plugInModeGray16, false, true, {}},
    {"GrayPart", 33, 21, 1, plugInModeGrayScale, false, true, {3, 4, 18, 30}},
    {"DialogRgb", 40, 30, 3, plugInModeRGBColor, true, true, {}},
    {"DialogRgb48Part", 31, 27, 3, plugInModeRGB48, true, true, {2, 5, 40, 29}},
    {"DialogCancelled", 24, 18, 1, plugInModeGrayScale, true, false, {}},
};

// Figures for the closing line of the program.
int runs = 0, faultsInjected = 0;

class FailureCampaign : public ::testing::TestWithParam<Scenario> {
 protected:
  void SetUp() override { ASSERT_NE(Plugin().entry, nullptr) << "the counting plug-in"; }

  void Prepare(SimulatedHost& host) const {
    const Scenario& s = GetParam();
    if (s.filterRect.bottom != 0) host.record.filterRect = s.filterRect;
  }

  // What every run must leave, whatever went wrong in it.
  void ExpectClean(SimulatedHost& host, int16 result, const std::string& what) const {
    ++runs;
    EXPECT_FALSE(host.inChanged) << what;
    const Rect zero{0, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(&host.record.inRect, &zero, sizeof zero)) << "request cleared " << what;
    // A continue that fails writes nothing. (The dialog's preview renders
    // into the output of its own delivery, which a cancelled or failed
    // start leaves to the host to drop.)
    if (result != noErr && host.lastSelector == filterSelectorContinue) {
      EXPECT_EQ(host.LastOutput(), host.OutputBeforeLastCall()) << "output untouched " << what;
    }
    host.Release();
    EXPECT_EQ(Plugin().heapBlocksLive(), 0) << what;
    if (Plugin().systemBlocksLive != nullptr) {
      EXPECT_EQ(Plugin().systemBlocksLive(), 0) << what;
    }
  }
};

TEST_P(FailureCampaign, AllocationFailureAtEverySite) {
  const Scenario& s = GetParam();
  DialogAnswer answer(s.confirm);
  for (int site = 1;; ++site) {
    SimulatedHost host(Plugin().entry, s.width, s.height, s.planes, s.mode);
    Prepare(host);
    Plugin().failAllocation(site);
    const int16 result = host.Run(s.dialog);
    const bool reached = Plugin().allocationsRequested() >= site;
    Plugin().failAllocation(0);
    const std::string what = std::string(s.name) + " site " + std::to_string(site);
    const int16 expected = s.confirm ? noErr : userCanceledErr;
    EXPECT_TRUE(result == expected || result == memFullErr) << what << ": " << result;
    ExpectClean(host, result, what);
    if (!reached) {
      EXPECT_EQ(result, expected) << what;
      EXPECT_GT(site, 1) << "a run allocates";
      break;
    }
    ++faultsInjected;
    ASSERT_LT(site, 500);
  }
}

TEST_P(FailureCampaign, StopAtEveryPoll) {
  const Scenario& s = GetParam();
  DialogAnswer answer(s.confirm);
  for (int stop = 1;; ++stop) {
    SimulatedHost host(Plugin().entry, s.width, s.height, s.planes, s.mode);
    Prepare(host);
    host.stopAtAbortCall = stop;
    const int16 result = host.Run(s.dialog);
    const std::string what = std::string(s.name) + " stop " + std::to_string(stop);
    const int16 expected = s.confirm ? noErr : userCanceledErr;
    EXPECT_TRUE(result == expected || result == userCanceledErr) << what << ": " << result;
    ExpectClean(host, result, what);
    if (host.abortCalls < stop) {
      EXPECT_EQ(result, expected) << what;
      break;
    }
    ++faultsInjected;
    ASSERT_LT(stop, 500);
  }
}

INSTANTIATE_TEST_SUITE_P(Scenarios, FailureCampaign, ::testing::ValuesIn(scenarios),
                         [](const ::testing::TestParamInfo<Scenario>& info) {
                           return std::string(info.param.name);
                         });

// The figures, once every case has run.
class Figures : public ::testing::Environment {
 public:
  void TearDown() override {
    std::printf("failure campaign: %d runs, %d faults injected (allocation failures and stops)\n",
                runs, faultsInjected);
  }
};

const auto* figures = ::testing::AddGlobalTestEnvironment(new Figures);

}  // namespace
