#include "render/meshes.h"

#include <cstring>

#include "platform/xmesh.h"
#include "render/device.h"

MeshSlot MeshSlots[MeshSlotCount];
int MeshSubsetCount[MeshSlotCount];

namespace {

bool ValidSlot(int slot) { return slot >= 0 && slot < MeshSlotCount; }

// Uploads vertices and indices into a slot; false (slot empty) when the
// device refuses a buffer.
bool FillSlot(int slot, const GfxMeshVertex* vertices, int vertexCount, const uint32_t* indices,
              int indexCount, int subsets) {
  MeshSlot& m = MeshSlots[slot];
  m.vertices = GfxCreateVertexBuffer(vertexCount * static_cast<int>(sizeof(GfxMeshVertex)),
                                     GFX_VERTEX_MESH);
  m.indices = GfxCreateIndexBuffer(indexCount);
  void* vb = m.vertices ? GfxLockVertexBuffer(m.vertices) : nullptr;
  uint32_t* ib = m.indices ? GfxLockIndexBuffer(m.indices) : nullptr;
  if (!vb || !ib) {
    if (vb) GfxUnlockVertexBuffer(m.vertices);
    if (ib) GfxUnlockIndexBuffer(m.indices);
    ReleaseMeshSlot(slot);
    return false;
  }
  memcpy(vb, vertices, vertexCount * sizeof(GfxMeshVertex));
  m.bounds = MeshBoundsOf(&vertices[0].x, vertexCount, sizeof(GfxMeshVertex) / sizeof(float));
  memcpy(ib, indices, indexCount * sizeof(uint32_t));
  GfxUnlockVertexBuffer(m.vertices);
  GfxUnlockIndexBuffer(m.indices);
  m.vertexCount = vertexCount;
  m.triangleCount = indexCount / 3;
  MeshSubsetCount[slot] = subsets;
  return true;
}

}  // namespace

int LoadMeshSlot(const char* fileName, int slot, int vertexFormat) {
  if (!ValidSlot(slot)) return 0;
  ReleaseMeshSlot(slot);
  if (vertexFormat != GFX_VERTEX_MESH || !fileName) return 0;
  XMeshData data;
  if (!XMeshLoadFile(fileName, &data)) return 0;
  static_assert(sizeof(XMeshVertex) == sizeof(GfxMeshVertex), "same vertex layout");
  return FillSlot(slot, reinterpret_cast<const GfxMeshVertex*>(data.vertices.data()),
                  static_cast<int>(data.vertices.size()), data.indices.data(),
                  static_cast<int>(data.indices.size()), static_cast<int>(data.subsets.size()))
             ? 1
             : 0;
}

void BlendMeshes(int first, int second, int output, float weight) {
  if (!ValidSlot(first) || !ValidSlot(second) || !ValidSlot(output) || first == output) return;
  ReleaseMeshSlot(output);
  const MeshSlot& a = MeshSlots[first];
  if (!a.vertices) return;
  const MeshSlot& b = MeshSlots[second];
  auto* av = static_cast<GfxMeshVertex*>(GfxLockVertexBuffer(a.vertices));
  uint32_t* ai = GfxLockIndexBuffer(a.indices);
  auto* bv = b.vertices ? static_cast<GfxMeshVertex*>(GfxLockVertexBuffer(b.vertices)) : nullptr;
  if (av && ai) {
    int common = bv ? (a.vertexCount < b.vertexCount ? a.vertexCount : b.vertexCount) : 0;
    if (FillSlot(output, av, a.vertexCount, ai, a.triangleCount * 3, MeshSubsetCount[first])) {
      auto* ov = static_cast<GfxMeshVertex*>(GfxLockVertexBuffer(MeshSlots[output].vertices));
      if (ov) {
        for (int i = 0; i < common; i++) {
          ov[i].x = weight * av[i].x + (1.0f - weight) * bv[i].x;
          ov[i].y = weight * av[i].y + (1.0f - weight) * bv[i].y;
          ov[i].z = weight * av[i].z + (1.0f - weight) * bv[i].z;
        }
        MeshSlots[output].bounds = MeshBoundsOf(&ov[0].x, MeshSlots[output].vertexCount,
                                                sizeof(GfxMeshVertex) / sizeof(float));
        GfxUnlockVertexBuffer(MeshSlots[output].vertices);
      }
    }
  }
  if (av) GfxUnlockVertexBuffer(a.vertices);
  if (ai) GfxUnlockIndexBuffer(a.indices);
  if (bv) GfxUnlockVertexBuffer(b.vertices);
}

void ReleaseMeshSlot(int slot) {
  if (!ValidSlot(slot)) return;
  MeshSlot& m = MeshSlots[slot];
  if (m.vertices) GfxReleaseVertexBuffer(m.vertices);
  if (m.indices) GfxReleaseIndexBuffer(m.indices);
  m = MeshSlot{};
  MeshSubsetCount[slot] = 0;
}

void ReleaseMeshes() {
  for (int i = 0; i < MeshSlotCount; i++) ReleaseMeshSlot(i);
}

void LoadFixedMeshes() {
  for (int i = 0; i < MeshSlotCount; i++)
    if (MeshSlotFiles[i]) LoadMeshSlot(MeshSlotFiles[i], i, GFX_VERTEX_MESH);
  for (const MeshBlend& b : MeshBlends) BlendMeshes(b.first, b.second, b.output, MeshBlendWeight);
}

void DrawMeshUntextured(float x, float y, float z, float pitch, float yaw, float roll,
                        float scale, int meshSlot) {
  if (!ValidSlot(meshSlot)) return;
  const MeshSlot& m = MeshSlots[meshSlot];
  if (!m.vertices || m.triangleCount == 0) return;
  Matrix world = MatrixMultiply(MatrixScaling(scale, scale, scale),
                                MatrixRotationYawPitchRoll(yaw, pitch, roll));
  world.m[3][0] += x;
  world.m[3][1] += y;
  world.m[3][2] += z;
  if (!MeshMayBeSeen(m.bounds, world, scale)) return;
  GfxSetTransform(GFX_WORLD, world);
  // An indexed draw takes the buffer's own vertex format.
  // The subsets lie one after another and share the texture: one draw covers them all.
  GfxDrawIndexed(m.vertices, m.indices, GFX_TRIANGLE_LIST, 0, m.triangleCount);
}

void DrawMesh(float x, float y, float z, float pitch, float yaw, float roll, float scale,
              int textureSlot, int meshSlot) {
  GfxSetTexture(0, textureSlot >= 0 && textureSlot < TextureSlotCount ? TextureSlots[textureSlot]
                                                                      : nullptr);
  DrawMeshUntextured(x, y, z, pitch, yaw, roll, scale, meshSlot);
}
