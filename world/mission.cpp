#include "world/mission.h"

#include "app/game.h"

void LoadMission(int) {
  GameState = Mission;
  StateCounter = 0;
}
