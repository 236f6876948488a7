// The dispatch linked in, with the stand-ins and the counting heap.
#include "CampaignPlugin.h"
#include "EngineMemoryCounters.h"
#include "StandIns.h"
#include "host/PluginMain.h"

const CampaignPlugin& Plugin() {
  static const CampaignPlugin plugin{&PluginMain, &FailEngineAllocation,
                                     &EngineAllocationsRequested, &EngineBlocksLive,
                                     &SystemBlocksLive};
  return plugin;
}

// The answer lives in the shared StandInDialogs, so state stays null.
struct DialogAnswer::State {};

DialogAnswer::DialogAnswer(bool confirm) { StandInDialogs().confirm = confirm; }

// Goes back to OK, whatever was set before, so that a Cancel does not reach later tests.
DialogAnswer::~DialogAnswer() { StandInDialogs().confirm = true; }
