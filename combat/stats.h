// The player's statistics for the result page.  Every mission load sets
// them to 0; weapons, bullets and grenades count into them.
#pragma once

extern int RoundsFired;      // rounds (and grenades) the player fired
extern int BulletHits;       // bullets that hit a character
extern int PelletHits;       // shotgun pellets that hit (three count as one round)
extern int HeadShots;        // bullets that hit a head
extern int PelletHeadShots;  // pellets that hit a head (three count as one)
extern int Kills;            // characters the player killed, grenades included

// Sets every figure to 0.
void ClearPlayerStatistics();
