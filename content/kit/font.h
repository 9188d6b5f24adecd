// The game's own lettering: a stroke font drawn from line and arc strokes
// (x 0..4 wide, baseline at y 0, capitals 6 high, descenders to -1.6).
#pragma once
#include <vector>

#include "kit/vec.h"

namespace kit {

struct Segment {
  Vec2 a, b;
};
// The strokes of a printable ASCII character (32..126) as segments; empty
// for anything else.
const std::vector<Segment>& GlyphStrokes(int c);
// Distance from a point (font units) to the nearest stroke of the glyph.
float GlyphDistance(const std::vector<Segment>& strokes, Vec2 p);

}  // namespace kit
