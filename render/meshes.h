// Model meshes: the 63 mesh slots, loading, pose blending and drawing.
#pragma once
#include <cstdint>

#include "data/mesh_slots.h"
#include "platform/gfx.h"
#include "platform/mesh_levels.h"
#include "render/mesh_cull.h"
#include "combat/decals.h"  // UpdateDecals is called with the mesh steps

// A slot holds one merged mesh in position + uv vertices (empty: null buffers).
struct MeshSlot {
  GfxVertexBuffer vertices;
  GfxIndexBuffer indices;  // triangle list, grouped by subset
  int vertexCount;
  int triangleCount;
  MeshBounds bounds;  // the sphere every vertex lies in
  // Coarser copies, each with the vertices it uses, drawn in the full mesh's
  // place when they stray less than MeshDetailPixels on screen.
  struct Level {
    GfxVertexBuffer vertices;
    GfxIndexBuffer indices;
    int triangleCount;
    float error;  // model units
  } levels[MeshMaxLevels];
  int levelCount;
};

// How far, in pixels of the 480-line target, a coarser copy of a model may
// stray from the full one before the full one is drawn.  The copies' errors
// are the farthest any vertex of the full model ends up from them, picture
// included; two pixels of that at the far end of a 640 x 480 frame do not
// show.
extern float MeshDetailPixels;

// Slots filled since start-up whose far copies had to be made at load, for
// want of ready ones beside the model (an add-on's model, a test's).
extern int MeshCopiesMadeAtLoad;

extern MeshSlot MeshSlots[MeshSlotCount];
// Subsets (materials) of each slot as the file gave them; every subset of a
// slot is drawn with the same texture.
extern int MeshSubsetCount[MeshSlotCount];

// Loads an X file into a slot (what the slot held is released first).
// vertexFormat must be the position + uv format.  1 on success; a file that
// does not load leaves the slot empty and is not reported.
int LoadMeshSlot(const char* fileName, int slot, int vertexFormat);
// Output = weight x first + (1 - weight) x second, position by position, with
// the first's texture coordinates and subsets.  When the poses differ in
// vertex count only the common prefix is blended; the rest keeps the first's
// positions.  An empty first leaves the output empty.
void BlendMeshes(int first, int second, int output, float weight);
void ReleaseMeshSlot(int slot);
void ReleaseMeshes();  // every slot (shut-down)
// Start-up: every fixed file in slot order, then the in-between poses.
void LoadFixedMeshes();

// World = uniform scale, then roll, pitch and yaw, then the position.
// DrawMesh binds the texture slot first (an empty slot draws untextured);
// DrawMeshUntextured keeps the bound texture.  An empty mesh slot draws
// nothing; nor is a mesh sent that lies wholly outside the view volume.  A
// model far enough away is drawn from its coarsest copy that looks the same.
void DrawMesh(float x, float y, float z, float pitch, float yaw, float roll, float scale,
              int textureSlot, int meshSlot);
void DrawMeshUntextured(float x, float y, float z, float pitch, float yaw, float roll,
                        float scale, int meshSlot);
