/*
 * Blends by copying the first pose whole, then overwriting x, y and z where both have a vertex;
 * out must not own the memory behind a or b.
 */
#include "platform/mesh_blend.h"

void MeshBlendPose(const MeshLevelVertex* a, size_t aCount, const MeshLevelVertex* b,
                   size_t bCount, float weight, std::vector<MeshLevelVertex>* out) {
  out->assign(a, a + aCount);
  const size_t common = b ? (aCount < bCount ? aCount : bCount) : 0;
  for (size_t i = 0; i < common; i++) {
    (*out)[i].x = weight * a[i].x + (1.0f - weight) * b[i].x;
    (*out)[i].y = weight * a[i].y + (1.0f - weight) * b[i].y;
    (*out)[i].z = weight * a[i].z + (1.0f - weight) * b[i].z;
  }
}
