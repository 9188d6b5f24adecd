// The character's body parts.  All share one skin layout: upper bodies (a
// common torso and head plus hair, caps, helmets and armour), the legs with
// their walk and run key poses, and the three arms poses.  Model space: feet
// at y = 0, facing -z, the character's right at -x; the game draws bodies at
// scale 0.9, so 2.29 model units make a 2.04-unit character.
#pragma once
#include <vector>

#include "kit/mesh.h"

enum BodyRegion {
  R_HEAD = 1, R_NOSE, R_EAR, R_TORSO, R_HAIR, R_LONGHAIR, R_CAP, R_BRIM, R_HELMET, R_VISOR,
  R_PACK, R_VEST, R_ARM, R_HAND, R_THUMB, R_PELVIS, R_LEG, R_BOOT,
};

// Where the parts meet (model units).
constexpr float kShoulderY = 1.78f;  // arms origin height in the upper body's frame
constexpr float kEyeY = 2.12f;

struct BodySet {
  kit::Mesh uppers[6];        // up0..up5
  kit::Mesh legBind;          // standing legs (also the bind pose)
  std::vector<kit::Xform> legPose[11];  // 0 stand, 1..4 walk, 5..10 run
  kit::Mesh armBind;
  std::vector<kit::Xform> armPose[3];   // arm00 empty hands, arm01 long gun, arm02 pistol
  kit::Atlas atlas;
};

// Builds every part, packs the shared layout into a w x h skin and gives all
// meshes their texture coordinates.
void BuildBodies(BodySet& set, int w, int h);
// The mesh written for a leg key pose (feet put back on the ground).
kit::Mesh LegMesh(const BodySet& set, int pose);
kit::Mesh ArmMesh(const BodySet& set, int pose);
// Where the arms poses put the hands (arm model space), for fitting weapons.
kit::Vec3 ArmHandTarget(int pose, bool right);
