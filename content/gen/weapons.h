// Weapon models.  Each is fitted to its row of the game's weapon table: the
// origin is where the grip sits in the hand, the barrel runs along -z, and
// at the row's model scale the muzzle tip lands on the muzzle offset and the
// ejection port on the eject offset (both measured from the shoulder).
#pragma once
#include <string>

#include "kit/mesh.h"

enum WeaponTag {
  W_BLUED = 1, W_PARK, W_POLY, W_GRIP, W_WOOD, W_ALLOY, W_OLIVE, W_TAN, W_STAINLESS, W_LENS,
  W_RUBBER, W_BRASS, W_LEATHER, W_CHROME, W_IRON, W_TRACER, W_SUPPRESSOR, W_SLIDE, W_CLEAR, W_GREEN,
};

struct WeaponRow {
  const char* file;    // model file name (and texture, unless `texture` says otherwise)
  int hold[3], muzzle[3], eject[3];
  int arms;            // 8 two hands, 9 pistol, 27 empty hands
  int scale;           // model scale in percent
};

// Points in the weapon's model space.
struct WeaponFit {
  kit::Vec3 tip;       // muzzle tip
  kit::Vec3 port;      // ejection port
  kit::Vec3 handR, handL;  // where the arms pose puts the hands
  float scale;
};
WeaponFit FitWeapon(const WeaponRow& row);

// Builds the model for a row's file name; `extra` adds the suppressor to
// the MK23 (the two share one texture).
kit::Mesh BuildWeapon(const std::string& file, const WeaponFit& fit);
