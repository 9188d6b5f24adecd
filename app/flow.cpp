// Leaving the opening or a mission for the list, the demo camera and the
// opening credits.  The list screen itself is in mission_list.cpp.
#include "app/flow.h"

#include "app/mission_load.h"
#include "combat/human.h"
#include "combat/pickups.h"
#include "core/game.h"
#include "core/random.h"
#include "core/timed_messages.h"
#include "render/device.h"
#include "render/overlay.h"
#include "world/mission.h"

// The demo comes from rows 58 to 63 (63 less a remainder of 0 to 5), past the rows 0 to 57 of the
// list.
void ReturnToMissionSelect() {
  // A new random demo plays behind the list.
  CurrentMission = 63 - Random() % 6;
  SkyIndex = 0;
  LoadMission(-1);
  UpdatePickups();
  // The demo's player becomes the character the camera follows, and no character is left under the
  // player's control.
  FollowedCharacter = PlayerIndex;
  PlayerIndex = -1;
  GameState = MissionSelect;
  // The counter becomes the list's top row again. SavedListTop then restarts from 0 as the fade-in
  // that MissionSelectStep raises.
  StateCounter = SavedListTop;
  SavedListTop = 0;
  ComputeScrollThumb();
  ClearTimedMessages();
}

void UpdateDemoCamera() {
  DemoCameraTargets& t = DemoCamera;
  // Each bit marks a target already taken from the camera, so only the first call copies it.
  if (!(t.captured & 1)) t.pitch = Camera.pitch;
  if (!(t.captured & 2)) t.yaw = Camera.yaw;
  if (!(t.captured & 4)) t.height = Camera.y;
  if (!(t.captured & 8)) t.depth = Camera.z;
  t.captured = 15;
  int f = StateCounter;
  // Frames 101 to 179 are 79 steps of 0.9 degrees, turning the yaw target by about 71 degrees.
  if (f > 100 && f < 180) {
    t.yaw -= 0.01570796f;
    t.pitch -= 0.010471974f;
  }
  if (f > 140) {
    t.height -= 0.005f;
    t.depth += 0.008f;
  }
  // The camera closes a fifth of the gap each frame, which smooths the start and stop.
  Camera.pitch = 0.8f * Camera.pitch + 0.2f * t.pitch;
  Camera.yaw = 0.8f * Camera.yaw + 0.2f * t.yaw;
  Camera.y = 0.8f * Camera.y + 0.2f * t.height;
  Camera.z = 0.8f * Camera.z + 0.2f * t.depth;
}

namespace {

struct Credit {
  int frame;
  const char* text;
  int x, y;
  int red, green, blue;
};

const Credit kCredits[] = {
    {20, "team VELDRA presents", 130, 340, 255, 255, 255},
    {160, "GRAPHIC", 60, 150, 255, 255, 255},
    {180, "BRAVIK", 100, 180, 255, 255, 255},
    {240, "PROGRAM", 380, 300, 255, 255, 255},
    {260, "quorvin", 420, 330, 255, 255, 255},
    {410, "Selkhar", 200, 230, 255, 0, 0},
};

}  // namespace

void ShowOpeningCredits() {
  for (const Credit& c : kCredits)
    if (StateCounter == c.frame)
      ShowTimedMessage(c.x, c.y, 20, 20, c.text, c.red, c.green, c.blue);
}
