// Which of two carried weapons to give up for one lying on the ground: what
// a careful player weighs when the enemies ahead take more than the weapons
// in hand can give.
#pragma once

struct HeldWeapon {
  int weapon = 0;  // weapon table row, 0 = an empty hand
  int magazine = 0;
  int spare = 0;
};

// The damage a weapon deals a frame, held on the trigger against one body at
// fighting range, with its reloads counted in; less when it is short of
// rounds for a fight (two magazines), 0 when it cannot fire at all.
float FightWorth(const HeldWeapon& w);

// The damage the rounds in hand can do, every round a body hit.
float RoundsDamage(const HeldWeapon held[2]);

// Whether the rounds in hand are short for enemies with `hitPoints` between
// them, about one round in two striking: only then is a detour for a better
// weapon worth it.
bool ShortForTheFight(const HeldWeapon held[2], int hitPoints);

// Swapping costs a change of hands and a drop: only a clearly better weapon
// is worth it.
constexpr float SwapGain = 1.25f;

// The slot (0 or 1) whose weapon to let go for `lying`, or -1 to leave it
// where it is.  An empty slot is given up first; else the weaker weapon, when
// the one lying is worth SwapGain times as much.
int SlotToGiveUp(const HeldWeapon held[2], const HeldWeapon& lying);
