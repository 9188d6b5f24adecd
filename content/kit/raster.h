// A small software renderer for looking at the content while it is made:
// perspective, depth buffer, bilinear texturing, the game's culling (faces
// counter-clockwise on screen are dropped) and no lighting, as in the game.
#pragma once
#include <vector>

#include "kit/image.h"
#include "kit/mesh.h"

namespace kit {

struct View {
  Vec3 eye{0, 1, -3}, target{0, 1, 0};
  float fovY = 0.9f;
  int w = 256, h = 256;
};

struct Canvas {
  Image color;
  std::vector<float> depth;
  Canvas(int w, int h, Rgba bg) : color(w, h, bg), depth(size_t(w) * h, 1e30f) {}
};

// Draws the mesh placed by `place` after a uniform `scale`.
void Render(Canvas& cv, const View& view, const Mesh& m, const Xform& place, float scale, const Image* tex,
            float brightness = 1.0f);

}  // namespace kit
