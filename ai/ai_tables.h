// The per-character tables of the AI controller, kept beside the Human
// records and indexed by character number, and the built-in skill table.
#pragma once
#include <cstdint>

#include "combat/human.h"

// AiMode values.  Any other value runs no mode step, only the head and tail.
enum AiModeValue : uint8_t {
  AiPatrol = 0,
  AiAlert = 1,
  AiCloseCombat = 2,
  AiRangedCombat = 3,
};

extern uint8_t AiMode[MaxHumans];
extern int8_t AiTarget[MaxHumans];    // the enemy the combat modes fight
extern int32_t AlertFrames[MaxHumans];  // calm frames spent in Alert
extern int32_t PointTimer[MaxHumans];   // frames at a wait point; non-zero frees a guard
extern int16_t PostTimer[MaxHumans];    // frames left to walk back to the post; 0 = not returning
extern float PostX[MaxHumans], PostZ[MaxHumans];
extern float LastX[MaxHumans], LastY[MaxHumans], LastZ[MaxHumans];  // end of the previous step

// How steadily a skill level turns and aims, how readily it fires, how often
// it looks around and how much slack its aim gets.  Indexed by Human::skill.
struct SkillRow {
  int8_t turnOdds, fireOdds, looks, aimSlack;
};
constexpr int SkillLevels = 6;
extern const SkillRow SkillTable[SkillLevels];
