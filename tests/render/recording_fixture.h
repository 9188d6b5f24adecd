// The recording device under the headless os, with the display created as
// the game creates it.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/config.h"
#include "core/game.h"
#include "app/input.h"
#include "combat/human.h"
#include "platform/gfx_recording.h"
#include "platform/os.h"
#include "render/device.h"
#include "render/overlay.h"

// Gives each test a fresh display on the recording device and a known game state: mission
// selection, no player, first person, no sky. Tests call the game's drawing code, then read the
// logged calls and draws through the helpers. A derived fixture that overrides SetUp or TearDown
// must call these.
class Recording : public ::testing::Test {
 protected:
  void SetUp() override {
    OsUseHeadless();
    OsHeadlessReset();
    OsHeadlessSetQuiet(true);
    GfxUseRecording();
    // Failures set by one test stay set until changed, so they are cleared before CreateDisplay.
    GfxRecordingFailOpen(false);
    GfxRecordingFailDevice(GFX_DEVICE_HARDWARE, false);
    GfxRecordingFailDevice(GFX_DEVICE_SOFTWARE, false);
    GfxRecordingLoseDevice(0);
    GfxRecordingFailResets(0);
    GameState = MissionSelect;
    PlayerIndex = -1;
    ScopeOn = 0;
    FirstPersonView = 1;
    SkyIndex = 0;
    memset(Humans, 0, sizeof Humans);
    ASSERT_EQ(CreateDisplay(), 1);
    GfxSetVertexFormat(GFX_VERTEX_SCREEN);
    // Comes last, so the log holds only what the test itself causes.
    GfxRecordingClear();
  }
  void TearDown() override {
    ReleaseDisplay();
    GfxUseGl();
  }
  static const GfxRecordedDraw& Draw(size_t i) { return GfxRecordingDraws().at(i); }
  static size_t DrawCount() { return GfxRecordingDraws().size(); }
  // Index of the first logged call that starts with `prefix`, or -1.
  static int CallIndex(const std::string& prefix) {
    const auto& calls = GfxRecordingCalls();
    for (size_t i = 0; i < calls.size(); i++)
      if (calls[i].compare(0, prefix.size(), prefix) == 0) return static_cast<int>(i);
    return -1;
  }
};
