// Where the staged data tree is, and the file names the game uses.
#pragma once
#include <cstdio>
#include <string>

inline std::string Staged(const char* gamePath) {
  // Game paths are "./data/...": relative to the staged tree.
  std::string p = gamePath;
  if (p.rfind("./", 0) == 0) p = p.substr(2);
  return std::string(SELKHAR_STAGE) + "/" + p;
}

inline bool FileExists(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}

// The map surface textures the content provides for block maps.
inline const char* const kSurfaceTextures[] = {"concrete", "concrete_dark", "brick", "metal", "metal_floor", "wood",
                                                "crate", "tiles", "asphalt", "grass", "sand", "snow",
                                                "rock", "plaster", "carpet", "ceiling"};
