// Drawing the block map: its ten textures, one lit vertex buffer per
// texture, and the draw.  The block tables themselves are world/blockmap.h.
#pragma once

#include "platform/gfx.h"
#include "world/blockmap.h"

// The 24-byte map vertex: position in file units, ARGB colour, uv.
using MapVertex = GfxMapVertex;
// One buffer per texture that has faces (the map's textures are TextureSlots 0..9).
extern GfxVertexBuffer MapVertexBuffers[MapTextureCount];

// Loads directory + fileName (plain concatenation): the blocks, its ten
// textures, the derived data and the vertex buffers, in that order.  A file
// that cannot be opened shows "block data open failed", ends the game after
// this frame and leaves everything as it was.
void LoadBlockMap(const char* directory, const char* fileName);
// Drops the map's textures and vertex buffers; the block data stays.
void ReleaseBlockMap();
// Draws the map: the device must be in a scene with the frame's view,
// projection and states set.  Sets its own world transform.
void DrawBlockMap();

// Loads the ten textures from directory + name into TextureSlots 0..9.
void LoadBlockMapTextures(const char* directory);
// Builds the vertex buffers of the textures that have faces.
void CreateBlockMapBuffers();
// The baked grey level of a face with unit normal n (193 for a zero normal).
int FaceShade(Vec3 n);
// The six vertices of face f of block b, as the vertex buffers hold them.
void BuildFaceVertices(int b, int f, MapVertex out[6]);
// The vertices of texture t's buffer: FacesPerTexture[t] * 6 into out.
int BuildTextureVertices(int t, MapVertex* out, int capacity);
