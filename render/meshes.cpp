/*
 * Keeps models in numbered slots of device buffers and draws them at a detail suited to their size
 * on screen. A model comes from a file or from blending two loaded slots; both ways end in
 * FillSlot, which uploads the full mesh, measures its bounds and adds coarser copies. Drawing
 * builds the world matrix, skips meshes outside the view and picks a copy by its error in pixels.
 * The slots own their buffers, and every refill releases the old contents first. The view and
 * projection must be set on the device before a draw.
 */
#include "render/meshes.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/mesh_blend.h"
#include "platform/mesh_far_file.h"
#include "platform/xmesh.h"
#include "render/device.h"

// A slot whose vertices are null is empty and draws nothing.
MeshSlot MeshSlots[MeshSlotCount];
int MeshSubsetCount[MeshSlotCount];
// The largest error, in screen pixels, that a coarser copy may show; a higher value brings in
// coarse copies sooner.
float MeshDetailPixels = 2.0f;
// Counts the fills whose far copies were not found in the file and had to be built.
int MeshCopiesMadeAtLoad = 0;

namespace {

bool ValidSlot(int slot) { return slot >= 0 && slot < MeshSlotCount; }

// Fills a new pair of buffers; false (none kept) when the device refuses one.
bool Upload(const GfxMeshVertex* vertices, int vertexCount, const uint32_t* indices,
            int indexCount, GfxVertexBuffer* vb, GfxIndexBuffer* ib) {
  *vb = GfxCreateVertexBuffer(vertexCount * static_cast<int>(sizeof(GfxMeshVertex)),
                              GFX_VERTEX_MESH);
  *ib = GfxCreateIndexBuffer(indexCount);
  // Either buffer may have been refused, so each is locked, filled and unlocked on its own, and
  // success needs both.
  void* v = *vb ? GfxLockVertexBuffer(*vb) : nullptr;
  uint32_t* i = *ib ? GfxLockIndexBuffer(*ib) : nullptr;
  if (v) memcpy(v, vertices, vertexCount * sizeof(GfxMeshVertex));
  if (i) memcpy(i, indices, indexCount * sizeof(uint32_t));
  if (v) GfxUnlockVertexBuffer(*vb);
  if (i) GfxUnlockIndexBuffer(*ib);
  if (v && i) return true;
  // One buffer may exist without the other; it is released here so that the caller never holds
  // half a pair.
  if (*vb) GfxReleaseVertexBuffer(*vb);
  if (*ib) GfxReleaseIndexBuffer(*ib);
  *vb = nullptr;
  *ib = nullptr;
  return false;
}

// Uploads vertices and indices into a slot, with its coarser copies: those
// made with the content when `farFile` (the model's own file) holds them for
// exactly this model, else made now.  False (slot empty) when the device
// refuses a buffer.
bool FillSlot(int slot, const GfxMeshVertex* vertices, int vertexCount, const uint32_t* indices,
              int indexCount, int subsets, const char* farFile) {
  // The slot must be empty on entry: levels are appended from m.levelCount, and old buffers would
  // be overwritten without being released.
  MeshSlot& m = MeshSlots[slot];
  if (!Upload(vertices, vertexCount, indices, indexCount, &m.vertices, &m.indices)) {
    ReleaseMeshSlot(slot);
    return false;
  }
  m.bounds = MeshBoundsOf(&vertices[0].x, vertexCount, sizeof(GfxMeshVertex) / sizeof(float));
  m.vertexCount = vertexCount;
  m.triangleCount = indexCount / 3;
  MeshSubsetCount[slot] = subsets;
  static_assert(sizeof(MeshLevelVertex) == sizeof(GfxMeshVertex), "same vertex layout");
  const auto* asLevel = reinterpret_cast<const MeshLevelVertex*>(vertices);
  std::vector<MeshLevel> levels;
  // Both counts and the checksum of the full mesh are handed over, so that copies made for another
  // model or pose can be told apart.
  if (!MeshReadFarCopies(farFile, static_cast<uint32_t>(vertexCount),
                         static_cast<uint32_t>(indexCount),
                         MeshChecksum(asLevel, static_cast<size_t>(vertexCount), indices,
                                      static_cast<size_t>(indexCount)),
                         &levels)) {
    levels = MeshBuildLevels(&vertices[0].x, &vertices[0].u, static_cast<size_t>(vertexCount),
                             sizeof(GfxMeshVertex), indices, static_cast<size_t>(indexCount));
    MeshCopiesMadeAtLoad++;
  }
  for (const MeshLevel& l : levels) {
    // Written in place but counted only after both buffers exist, so drawing and releasing never
    // meet an incomplete level.
    MeshSlot::Level& out = m.levels[m.levelCount];
    // A level the device refuses is simply not there: the finer ones still draw.
    if (!Upload(reinterpret_cast<const GfxMeshVertex*>(l.vertices.data()),
                static_cast<int>(l.vertices.size()), l.indices.data(),
                static_cast<int>(l.indices.size()), &out.vertices, &out.indices))
      break;
    out.triangleCount = static_cast<int>(l.indices.size() / 3);
    // In model units; the draw converts it to pixels.
    out.error = l.error;
    m.levelCount++;
  }
  return true;
}

}  // namespace

// The slot is emptied before the format and file are checked, so a failed load leaves it empty and
// does not keep the old model.
int LoadMeshSlot(const char* fileName, int slot, int vertexFormat) {
  if (!ValidSlot(slot)) return 0;
  ReleaseMeshSlot(slot);
  if (vertexFormat != GFX_VERTEX_MESH || !fileName) return 0;
  XMeshData data;
  if (!XMeshLoadFile(fileName, &data)) return 0;
  static_assert(sizeof(XMeshVertex) == sizeof(GfxMeshVertex), "same vertex layout");
  return FillSlot(slot, reinterpret_cast<const GfxMeshVertex*>(data.vertices.data()),
                  static_cast<int>(data.vertices.size()), data.indices.data(),
                  static_cast<int>(data.indices.size()), static_cast<int>(data.subsets.size()),
                  fileName)
             ? 1
             : 0;
}

void BlendMeshes(int first, int second, int output, float weight) {
  // The output is released before the first pose is read, so the two must differ.
  if (!ValidSlot(first) || !ValidSlot(second) || !ValidSlot(output) || first == output) return;
  ReleaseMeshSlot(output);
  const MeshSlot& a = MeshSlots[first];
  if (!a.vertices) return;
  const MeshSlot& b = MeshSlots[second];
  // The buffers stay locked until FillSlot has returned, because it reads the indices straight
  // from the first slot's buffer. The result shares that slot's triangles and subsets; only the
  // vertices are blended.
  auto* av = static_cast<GfxMeshVertex*>(GfxLockVertexBuffer(a.vertices));
  uint32_t* ai = GfxLockIndexBuffer(a.indices);
  // An empty second slot, or a failed lock, is passed on as null with a count of 0.
  auto* bv = b.vertices ? static_cast<GfxMeshVertex*>(GfxLockVertexBuffer(b.vertices)) : nullptr;
  if (av && ai) {
    std::vector<MeshLevelVertex> blended;
    MeshBlendPose(reinterpret_cast<const MeshLevelVertex*>(av), static_cast<size_t>(a.vertexCount),
                  reinterpret_cast<const MeshLevelVertex*>(bv),
                  bv ? static_cast<size_t>(b.vertexCount) : 0, weight, &blended);
    // The content build makes the copies of a fixed in-between pose into the
    // first pose's file.
    FillSlot(output, reinterpret_cast<const GfxMeshVertex*>(blended.data()), a.vertexCount, ai,
             a.triangleCount * 3, MeshSubsetCount[first], MeshSlotFiles[first]);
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
  for (int l = 0; l < m.levelCount; l++) {
    GfxReleaseVertexBuffer(m.levels[l].vertices);
    GfxReleaseIndexBuffer(m.levels[l].indices);
  }
  // Clears the pointers and the level count, so a second release finds nothing to free.
  m = MeshSlot{};
  MeshSubsetCount[slot] = 0;
}

void ReleaseMeshes() {
  for (int i = 0; i < MeshSlotCount; i++) ReleaseMeshSlot(i);
}

void LoadFixedMeshes() {
  for (int i = 0; i < MeshSlotCount; i++)
    if (MeshSlotFiles[i]) LoadMeshSlot(MeshSlotFiles[i], i, GFX_VERTEX_MESH);
  // Blending reads loaded poses, so it has to wait until the files are in their slots.
  for (const MeshBlend& b : MeshBlends) BlendMeshes(b.first, b.second, b.output, MeshBlendWeight);
}

// Leaves the bound texture as it is, so the caller chooses it beforehand.
void DrawMeshUntextured(float x, float y, float z, float pitch, float yaw, float roll,
                        float scale, int meshSlot) {
  if (!ValidSlot(meshSlot)) return;
  const MeshSlot& m = MeshSlots[meshSlot];
  if (!m.vertices || m.triangleCount == 0) return;
  Matrix world = MatrixMultiply(MatrixScaling(scale, scale, scale),
                                MatrixRotationYawPitchRoll(yaw, pitch, roll));
  // The translation is added after scaling and rotation, so the position is not scaled.
  world.m[3][0] += x;
  world.m[3][1] += y;
  world.m[3][2] += z;
  if (!MeshMayBeSeen(m.bounds, world, scale)) return;
  GfxSetTransform(GFX_WORLD, world);
  // An indexed draw takes the buffer's own vertex format.
  // The subsets lie one after another and share the texture: one draw covers them all.
  GfxVertexBuffer vertices = m.vertices;
  GfxIndexBuffer indices = m.indices;
  int triangles = m.triangleCount;
  if (m.levelCount > 0) {
    // Pixels per world unit times the scale gives pixels per model unit, the unit of the level
    // errors.
    float pixels = MeshPixelsPerUnit(m.bounds, world, scale) * std::fabs(scale);
    // Stops at the first copy that is too coarse, which relies on levels running from fine to
    // coarse. With 5 pixels per model unit and a limit of 2, an error of 0.3 passes as 1.5 pixels,
    // while 0.5 stops at 2.5.
    for (int l = 0; l < m.levelCount && m.levels[l].error * pixels <= MeshDetailPixels; l++) {
      vertices = m.levels[l].vertices;
      indices = m.levels[l].indices;
      triangles = m.levels[l].triangleCount;
    }
  }
  GfxDrawIndexed(vertices, indices, GFX_TRIANGLE_LIST, 0, triangles);
}

void DrawMesh(float x, float y, float z, float pitch, float yaw, float roll, float scale,
              int textureSlot, int meshSlot) {
  // An index out of range draws untextured, just as an empty slot does.
  GfxSetTexture(0, textureSlot >= 0 && textureSlot < TextureSlotCount ? TextureSlots[textureSlot]
                                                                      : nullptr);
  DrawMeshUntextured(x, y, z, pitch, yaw, roll, scale, meshSlot);
}
