// The shader programs of the GL device: one per combination of the
// fixed-function states the game uses (modulate / select of texture and
// diffuse, linear vertex fog, alpha test, pre-transformed screen vertices),
// each built when first needed.  Specialised programs matter on software
// rasterizers: no per-pixel branching, and no discard (which turns off the
// early depth test) unless the alpha test is on.
#pragma once
#include <string>

struct GfxGlShaderKey {
  int colourOp;   // 0 modulate, 1 texture, 2 diffuse
  int alphaOp;
  int alphaFunc;  // the compare function, 8 (always) when the alpha test is off
  int fog;        // 0 or 1
  int screen;     // 0 or 1
  int textured;   // 0: no texture bound, texels read as white without sampling
  int white;      // 1: the vertices carry no colour (model meshes), diffuse is white
  int index() const {
    return (((((colourOp * 3 + alphaOp) * 9 + alphaFunc) * 2 + fog) * 2 + screen) * 2 + textured) *
               2 +
           white;
  }
};
constexpr int GfxGlShaderCount = 3 * 3 * 9 * 2 * 2 * 2 * 2;

std::string GfxGlVertexSource(const GfxGlShaderKey& key);
std::string GfxGlFragmentSource(const GfxGlShaderKey& key);
