// What the tests of the real filter dialog share: the image, two readings of
// what the dialog shows, and a fixture that checks, whatever a test did, that
// the dialog left nothing behind.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "DialogHost.h"
#include "resources/ResourceIds.h"
#include "ui/PreviewState.h"

constexpr int ImageWidth = 400;
constexpr int ImageHeight = 300;

inline int TrackbarPosition(const DialogHost& host) {
  return int(SendMessageA(host.Control(IDC_BRIGHTNESS_SLIDER), TBM_GETPOS, 0, 0));
}

// The plain preview shows the image itself, whose blue plane is 128 everywhere;
// a spectrum has almost nothing left of a constant plane.
inline bool ShowsPlainImage(const PaintRecord& paint) {
  if (paint.pixels.empty()) return false;
  for (size_t i = 2; i < paint.pixels.size(); i += 3)
    if (paint.pixels[i] != 128) return false;
  return true;
}

// Every way out leaves no render behind, no preview buffer allocated, and
// nothing holding the record of the dialog that has gone.
inline void ExpectNothingLeft(const DialogHost& host) {
  EXPECT_THAT(host.failures, ::testing::IsEmpty());
  EXPECT_EQ(host.stateAtDestroy, PreviewIdle);
  EXPECT_EQ(host.PreviewState(), NoDialogRecord);
  const InstanceData* instance = host.Instance();
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance->proxyPixels, nullptr);
  EXPECT_EQ(instance->proxyMask, nullptr);
  EXPECT_EQ(instance->transparencyCopy, nullptr);
}

class FilterDialogTest : public ::testing::Test {
 protected:
  void TearDown() override { ExpectNothingLeft(host); }

  // Starts a full render with a slider step; action runs at its first poll.
  static DialogHost::Step DuringFullRender(std::function<void(DialogHost&)> action) {
    return [action](DialogHost& h) {
      h.OnNextPoll([&h, action] { action(h); });
      h.PressKey(h.Control(IDC_BRIGHTNESS_SLIDER), VK_RIGHT);
    };
  }

  DialogHost host{ImageWidth, ImageHeight};
};
