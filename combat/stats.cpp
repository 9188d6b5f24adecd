#include "combat/stats.h"

int RoundsFired = 0;
int BulletHits = 0;
int PelletHits = 0;
int HeadShots = 0;
int PelletHeadShots = 0;
int Kills = 0;
