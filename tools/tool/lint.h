// selkhar-tool lint: checks missions and add-ons as the game would load them
// and reports, one line each, everything that would not work as the author
// meant: references that resolve to nothing, numbers outside their tables,
// script chains that can never finish, files that are missing or cut short.
// The game's paths ("./data/...", ".\addon\...") are read from the game's
// folder, which lint makes its working directory.
#pragma once
#include <set>
#include <string>

struct Lint {
  int findings = 0;
  std::string startDirectory;  // where lint was started, for the paths it shows
  std::set<std::string> printed;  // missions that share a file report it once

  // One finding about a file (a path as the game names it).
  void Report(const std::string& file, const char* format, ...) __attribute__((format(printf, 3, 4)));
  // A game path as the user can open it from where lint was started.
  std::string Show(const std::string& gamePath) const;
  // Whether the game would find a readable file there.
  bool FileExists(const std::string& gamePath) const;
};

// What a point file's mission provides around it.
struct PointFileContext {
  bool haveBlocks = false;    // its block map is in the game's tables
  bool addonObject = false;   // an add-on object defines article kind 12
  bool catalogue = false;     // a catalogue mission (kind 12 then never has an object)
};

// The block file: readable, its count and size, the textures its faces use.
// Leaves the map in the game's tables; false when it could not be read.
bool LintBlockFile(Lint& lint, const std::string& directory, const std::string& name);
// The point file with its message file: everything the points name.
void LintPointFile(Lint& lint, const std::string& directory, const std::string& name,
                   const PointFileContext& context);
// A catalogue row: block map, points, messages, briefing and its pictures, sky.
void LintCatalogueRow(Lint& lint, int row);
// An add-on mission information file with everything it names.
void LintMissionInfo(Lint& lint, const std::string& gamePath);
