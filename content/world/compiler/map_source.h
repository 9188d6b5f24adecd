// A map source (blocks.map): boxes, ramps, stairs and walls with doorways,
// each face with a texture and a texture scale, compiled into the blocks of
// a block file.  Coordinates are world units (a character is 2 tall); y is
// up, +z is north and +x east.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "content/world/compiler/source_text.h"

constexpr int MapMaxBlocks = 160;
constexpr int MapMaxTextures = 10;
constexpr double MaxStepRise = 0.32;   // the step-up rule climbs no more
constexpr double MaxWalkSlope = 50.0;  // degrees; steeper ground slides

// A texture a map may use: its file, relative to the map folder, the colour
// it shows on overhead plans and the world size of one repeat.
struct TextureAlias {
  std::string name;
  std::string file;
  uint8_t r = 128, g = 128, b = 128;
  double scale = 2.0;
};

// The shared table (content/world/textures.txt); an empty table when the
// file cannot be read (with an error).
bool ReadTextureTable(const std::string& path, std::vector<TextureAlias>& out, Diagnostics& d);
// Where the table lives beside a map source: the nearest textures.txt in the
// source's folder or above it.
std::string TextureTableFor(const std::string& sourcePath);

// One compiled block: corners as the block file orders them (0..3 the top,
// counter-clockwise seen from above starting at the lowest x and z; 4..7
// below them), and per face the texture number and uv.
struct MapBlock {
  double x[8], y[8], z[8];
  int texture[6];
  float u[24], v[24];
  double scale[6];      // world size of one texture repeat, per face
  bool onPlan = true;   // drawn on overhead plans
  int line = 0;         // source line it came from
};

struct MapSource {
  std::string path;
  std::string name;                       // the map's title
  double planCut = 1e9;                   // plans show what lies below this height
  std::vector<TextureAlias> textures;     // numbered 0.. in the order first used
  std::vector<MapBlock> blocks;
};

// Parses and builds a map source.  Every problem is reported with its file
// and line; false when there was any.
bool CompileMapSource(const std::string& path, MapSource& out, Diagnostics& d);

// The bytes of the block file.
std::vector<uint8_t> MapBlockFile(const MapSource& map);

// Loads the map's blocks into the game's block tables (for the collision
// queries) and checks every block as the game sees it: faces with a normal,
// pointing outward, the block convex.  False with errors otherwise.
bool LoadMapForQueries(const MapSource& map, Diagnostics& d);
