// The fixed order of a frame: keyboard, the state's own steps, timed
// messages, counters and Escape, drawing, pacing, frame rate.
#include "app/frame.h"

#include "ai/ai.h"
#include "app/flow.h"
#include "app/input.h"
#include "app/mission_load.h"
#include "app/replay.h"
#include "combat/bullets.h"
#include "combat/effects.h"
#include "combat/grenades.h"
#include "combat/human.h"
#include "combat/motion.h"
#include "combat/pickups.h"
#include "core/config.h"
#include "core/game.h"
#include "core/timed_messages.h"
#include "platform/os.h"
#include "render/device.h"
#include "render/meshes.h"
#include "render/overlay.h"
#include "render/render_frame.h"
#include "world/mission.h"
#include "world/objectives.h"
#include "world/points.h"

namespace {

bool HavePlayer() { return PlayerIndex >= 0 && PlayerIndex < MaxHumans; }

void OpeningFrame() {
  UpdateAi(1);
  UpdateEffects();
  if (ConfigData.ParticleEffects != 0) UpdateDecals();
  UpdateHumans();
  UpdateBullets();
  UpdatePickups();
  UpdateDemoCamera();
  ShowOpeningCredits();
  StateCounter++;
  if (StateCounter >= 550) ReturnToMissionSelect();
  // Independent of the counter, so both can happen in one frame.
  if (KeyReleased(VK_LBUTTON) || KeyPressed(VK_RETURN)) ReturnToMissionSelect();
}

void MissionSelectFrame() {
  // The demo keeps running behind the list, without bullets or effects.
  UpdateAi(1);
  UpdateHumans();
  MissionSelectStep();
}

void MissionFrame() {
  ControlPlayer();
  UpdateAi(1);
  UpdateEffects();
  if (ConfigData.ParticleEffects != 0) UpdateDecals();
  UpdateHumans();
  UpdateGrenades();
  UpdateBullets();
  UpdatePickups();
  UpdateArticleDebris();
  UpdatePlayerCamera();
  UpdateMissionMessage();
  // Empty hands are drawn at a fixed angle below the horizon whatever the aim.
  if (HavePlayer()) {
    Human& p = Humans[PlayerIndex];
    bool holding = p.state == HumanActive || p.state == HumanChanging;
    if (WeaponTable[p.weapon[p.slot & 1]].armsModel == 27 && holding)
      p.kick = -1.2217302f - p.pitch;
  }
  if (MissionResult == 0) {
    EvaluateMission(0);
    MissionFrames++;
  }
  // The fade: in at 4 per frame, out 2 faster once the mission is decided.
  if (StateCounter < 255) StateCounter += 4;
  if (MissionResult == 1 || MissionResult == 2) {
    StateCounter += 2;
    if (StateCounter > 510) GameState = Result;
  }
}

}  // namespace

void RunFrame() {
  StepFrame();
  DrawOrSkipFrame();
  PaceFrame();
  CountFrameRate();
}

void StepFrame() {
  ReadKeyboard();
  ReplayFrameInput();
  switch (GameState) {
    case Opening: OpeningFrame(); break;
    case MissionSelect: MissionSelectFrame(); break;
    case Briefing:
      if (KeyReleased(VK_LBUTTON)) LoadMission(0);
      break;
    case Mission: MissionFrame(); break;
    case Result:
      if (KeyReleased(VK_LBUTTON)) ReturnToMissionSelect();
      break;
    default: break;
  }
  AgeTimedMessages();
  UpdateCommonFrameState();
  ReplayFrameDone();
}

void UpdateCommonFrameState() {
  FrameCount++;
  bool reloading = false;
  if (HavePlayer()) {
    const Human& p = Humans[PlayerIndex];
    if (WeaponTable[p.weapon[p.slot & 1]].scope == 0) ScopeOn = 0;
    reloading = p.state == HumanReloading;
    if (reloading) ScopeOn = 0;
  }
  // Computed in double and stored as float, as the settings byte times a constant.
  if (ScopeOn && !reloading)
    MouseGain = static_cast<float>(ConfigData.MouseSensitivity * 0.006);
  else
    MouseGain = static_cast<float>(ConfigData.MouseSensitivity * 0.01);
  if (KeyPressed(VK_ESCAPE)) {
    if (GameState == MissionSelect)
      Running = 0;
    else
      ReturnToMissionSelect();
  }
}

uint64_t RenderMicrosTotal = 0;

void DrawOrSkipFrame() {
  if (ConfigData.FrameSkip == 0 || FrameCount % 3 != 0) {
    uint64_t start = OsPerfMicros();
    RenderFrame();
    RenderMicrosTotal += OsPerfMicros() - start;
  }
}
