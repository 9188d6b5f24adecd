/*
 * Runs the game's own loading code against the staged tree with a headless OS and a recording
 * graphics device. The device is opened once per suite, while each test resets the globals it
 * relies on and enters the stage folder before loading a row.
 */
#include "world_fixture.h"

#include "app/briefing_load.h"
#include "app/flow.h"
#include "app/mission_load.h"
#include "core/config.h"
#include "core/game.h"
#include "core/random.h"
#include "platform/gfx.h"
#include "platform/gfx_recording.h"
#include "platform/os.h"
#include "render/device.h"
#include "render/map_buffers.h"
#include "world/blockmap.h"
#include "world/briefing.h"
#include "world/collision.h"
#include "world/mission.h"

namespace world {

void StagedMissions::SetUpTestSuite() {
  OsUseHeadless();
  GfxUseRecording();
  ASSERT_EQ(GfxOpen(), 1);
  ASSERT_EQ(GfxCreateDevice(GFX_DEVICE_HARDWARE, GfxPresentParams{}), 1);
}

void StagedMissions::TearDownTestSuite() {
  // Map buffers and texture slots go first, while the device is still there to release them.
  ReleaseBlockMap();
  for (int t = 0; t < TextureSlotCount; t++) ReleaseTextureSlot(t);
  GfxReleaseDevice();
  GfxClose();
  GfxUseGl();
}

void StagedMissions::SetUp() {
  char cwd[4096];
  previous_ = getcwd(cwd, sizeof cwd) ? cwd : ".";
  ASSERT_EQ(chdir(Stage().c_str()), 0) << Stage();
  OsHeadlessReset();
  OsHeadlessSetQuiet(true);
  Running = 1;
  AddonListShown = 0;
  PlayerIndex = -1;
  ConfigData.MouseSensitivity = 50;
  SeedRandom(12345);
}

void StagedMissions::TearDown() { ASSERT_EQ(chdir(previous_.c_str()), 0); }

void StagedMissions::Load(int row) {
  CurrentMission = row;
  SkyIndex = row == OpeningMission ? 1 : 0;
  if (row < StandardMissionCount) {
    LoadBriefing();
    // Set again so that LoadMission gets this row whatever the briefing load left behind.
    CurrentMission = row;
  }
  PlayerIndex = -1;
  LoadMission(-1);
}

void StagedMissions::MapBounds(float lo[3], float hi[3]) {
  // Inverted start values let the first corner replace both; with no blocks they remain, and no
  // point counts as inside.
  for (int a = 0; a < 3; a++) lo[a] = 1e9f, hi[a] = -1e9f;
  for (int b = 0; b < BlockCount; b++)
    for (int c = 0; c < 8; c++) {
      // Block coordinates are tenths of a world unit: 25 becomes 2.5.
      float p[3] = {Blocks[b].x[c] * 0.1f, Blocks[b].y[c] * 0.1f, Blocks[b].z[c] * 0.1f};
      for (int a = 0; a < 3; a++) lo[a] = std::min(lo[a], p[a]), hi[a] = std::max(hi[a], p[a]);
    }
}

bool StagedMissions::CanStand(float x, float y, float z) {
  if (!PointInBlocks(x, y - 0.05f, z)) return false;
  for (float h : {0.05f, 0.5f, 1.0f, 1.5f, 1.9f})
    if (PointInBlocks(x, y + h, z)) return false;
  return true;
}

}  // namespace world
