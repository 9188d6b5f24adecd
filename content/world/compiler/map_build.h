// Inside the map compiler: turning shapes into blocks with their faces'
// textures and uv.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "content/world/compiler/map_source.h"
#include "content/world/compiler/source_text.h"

// Faces by the way they look, whatever their number in the block.
enum FaceLook { LookTop, LookBottom, LookNorth, LookSouth, LookEast, LookWest, LookCount };

// What each look of a shape's faces shows: a texture name and a repeat size
// (0 = the texture's own).
struct Surface {
  std::string texture[LookCount];
  double scale[LookCount] = {0, 0, 0, 0, 0, 0};
  bool onPlan = true;
};

struct MapBuilder {
  MapSource& map;
  Diagnostics& d;
  std::vector<TextureAlias> shared;                 // textures.txt
  std::vector<TextureAlias> local;                  // the map's own `texture` lines
  std::map<std::string, Words> styles;
  std::string currentStyle;                         // set by `use`
  double offset[3] = {0, 0, 0};                     // of the enclosing groups
  // Lines a map may take, counting each round of a repeat: nested repeats
  // multiply, and a few lines could otherwise ask for billions.
  long linesLeft = 20000;

  // Applies the current style, a style= option and the line's own options.
  bool ResolveSurface(const Words& w, const SourceLine& at, Surface& out);
  // The number of a texture in the map, taking it on first use.
  int TextureNumber(const std::string& name, const SourceLine& at);
  // Adds one block from its eight corners (top 0..3, bottom 4..7), offset by
  // the enclosing groups.  Corners given clockwise are put in the right order.
  void AddBlock(const double x[8], const double y[8], const double z[8], const Surface& s,
                const SourceLine& at);
};

// The shapes; each reads the line's words after its name.
void ShapeBox(MapBuilder& b, const SourceLine& at, const Words& w);
void ShapeRamp(MapBuilder& b, const SourceLine& at, const Words& w);
void ShapeStairs(MapBuilder& b, const SourceLine& at, const Words& w);
void ShapeWall(MapBuilder& b, const SourceLine& at, const Words& w);

// Reads `count` numbers from w.args starting at `first`; false with an error.
bool ReadNumbers(MapBuilder& b, const SourceLine& at, const Words& w, size_t first, size_t count,
                 double* out, const char* usage);
