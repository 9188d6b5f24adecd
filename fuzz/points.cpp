// Point files: reading, reference resolution, population and the script
// evaluation over whatever the records say.
#include <cstdint>
#include <cstdio>

#include "core/game.h"
#include "core/random.h"
#include "combat/human.h"
#include "combat/pickups.h"
#include "platform/os.h"
#include "world/articles.h"
#include "world/objectives.h"
#include "world/points.h"
#include "world/population.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = false;
  if (!ready) {
    OsUseHeadless();
    ready = true;
  }
  FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
  if (!file) return 0;
  static PointRecord records[MaxMapPoints];
  int count = ReadPointRecords(file, records, MaxMapPoints, nullptr);
  std::fclose(file);
  SetMapPoints(records, count);

  for (Human& h : Humans) h.state = HumanFree;
  ClearPickups();
  ClearArticles();
  PlayerIndex = -1;
  SeedRandom(static_cast<uint32_t>(size));
  PopulateMission();
  // Some characters die so that the waiting points have something to see.
  for (int i = 0; i < MaxHumans; i += 3)
    if (Humans[i].state != HumanFree) Humans[i].state = HumanDead;
  MissionResult = 0;
  EvaluateMission(1);
  for (int frame = 0; frame < 8 && MissionResult == 0; frame++) {
    EvaluateMission(0);
    UpdateMissionMessage();
  }
  for (int i = 0; i < MapPointCount; i++) {
    CharacterOfPoint(MapPoints[i].p2);
    ArticleOfPoint(MapPoints[i].p3);
  }
  return 0;
}
