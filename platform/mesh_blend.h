// The in-between poses: two key poses of one model averaged position by
// position.  The game blends them at start-up and the content build makes
// their far copies from the same sums, so both must use this.
#pragma once
#include <cstddef>
#include <vector>

#include "platform/mesh_levels.h"

// weight x a + (1 - weight) x b over the positions both have; the rest of
// a's positions and all its texture coordinates are kept.  No b: a itself.
void MeshBlendPose(const MeshLevelVertex* a, size_t aCount, const MeshLevelVertex* b,
                   size_t bCount, float weight, std::vector<MeshLevelVertex>* out);
