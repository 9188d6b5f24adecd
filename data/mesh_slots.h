// The model files loaded at start-up, by mesh slot, the in-between leg poses
// made from them, and the leg pose of each animation frame.
#pragma once
#include <cstdint>

constexpr int MeshSlotCount = 63;

// Slots the drawing code names directly.
constexpr int DefaultUpperBodyMesh = 0;
constexpr int StandingLegsMesh = 1;
constexpr int BulletMesh = 12;
constexpr int SkyMesh = 26;
constexpr int AddonMesh = 62;

// The file of each slot loaded at start-up; null for the blended poses
// (47..56) and the add-on mission's model (62).
extern const char* const MeshSlotFiles[MeshSlotCount];

// An in-between pose: the average of two key poses, the first one's texture
// coordinates and subsets.
struct MeshBlend {
  int8_t first, second, output;
};
constexpr int MeshBlendCount = 10;
constexpr float MeshBlendWeight = 0.5f;
extern const MeshBlend MeshBlends[MeshBlendCount];  // in the order they are made

// The leg mesh of each animFrame: 0 standing, 1..12 running, 13..20 walking.
constexpr int LegFrameCount = 21;
extern const int8_t LegModelForFrame[LegFrameCount];
