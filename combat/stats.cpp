/*
 * Stores the player's running totals, which firing code increments directly and one call zeroes.
 */
#include "combat/stats.h"

int RoundsFired = 0;
int BulletHits = 0;
int PelletHits = 0;
int HeadShots = 0;
int PelletHeadShots = 0;
int Kills = 0;

void ClearPlayerStatistics() {
  RoundsFired = 0;
  BulletHits = 0;
  PelletHits = 0;
  HeadShots = 0;
  PelletHeadShots = 0;
  Kills = 0;
}
