// Briefings: the catalogue briefing files, the add-on mission information
// files (.mif) and the custom object files they name, read into the tables
// that the following mission load and its restarts use.  app/briefing_load.h
// loads a briefing page.
#pragma once
#include <cstdio>

constexpr int BriefingTextSize = 800;  // at most 799 characters
constexpr int AddonTitleSize = 128;
constexpr int AddonPathSize = 128;
constexpr int BriefingPicture1Slot = 42;
constexpr int BriefingPicture2Slot = 43;
constexpr int SkyTextureSlot = 35;
constexpr int MaxSkyIndex = 5;
constexpr int AddonArticleMeshSlot = 62;
constexpr int AddonArticleTextureSlot = 58;
constexpr int AddonArticleSound = 14;

extern char BriefingText[BriefingTextSize];
extern char AddonTitle[AddonTitleSize];  // shown instead of the catalogue title
extern char AddonBlockPath[AddonPathSize];
extern char AddonPointPath[AddonPathSize];
// The two mission switches: the extra wall probes of character motion and
// the night tint over the 3-D view.  Both off at start-up.
extern int ExtraWallProbes;
extern int NightTint;

// ---- the file readers, for the game, the tools and the fuzzers ----
// A sky number from a file: 0..5, anything else means no sky.
int ValidSkyIndex(int sky);

struct CatalogueBriefing {
  char picture1[256];
  char picture2[256];  // starts with "!" when there is none
  int sky;             // as the digit says (not yet checked)
  char text[BriefingTextSize];
};
// Reads a catalogue briefing file (opened "rb"): two picture names, the sky
// digit, then the text up to its end, cut at 799 characters.
void ReadCatalogueBriefing(FILE* file, CatalogueBriefing* out);

struct MissionInfo {
  char name[32];
  char title[AddonTitleSize];
  char blockPath[AddonPathSize];
  char pointPath[AddonPathSize];
  int sky;       // as written (not yet checked)
  int switches;  // bit 0 extra wall probes, bit 1 night tint
  char object[256];    // custom object file, "!..." for none
  char picture1[256];  // full paths
  char picture2[256];  // "!..." for none
  char text[BriefingTextSize];
  int linesRead;       // how many of the nine fixed lines the file held
};
// Reads a mission information file (opened "r").  Over-long lines are cut;
// lines missing at the end read as empty (sky 0, no switches, no object, no
// pictures).
void ReadMissionInfo(FILE* file, MissionInfo* out);

struct CustomObject {
  char model[256];
  char texture[256];
  int size;
  int durability;
  char sound[256];
  int lift;
};
// Reads a custom object file (opened "r"); missing lines read as empty or 0.
void ReadCustomObject(FILE* file, CustomObject* out);
