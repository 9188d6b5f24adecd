// Loading the briefing page of a catalogue row or an add-on, and the add-on's
// custom object with its model, texture and sound.
#include "app/briefing_load.h"

#include <cstring>

#include "core/config.h"
#include "core/error.h"
#include "core/flow_state.h"
#include "core/game.h"
#include "core/sound_library.h"
#include "data/mission_catalogue.h"
#include "platform/gfx.h"
#include "platform/os.h"
#include "render/device.h"
#include "render/meshes.h"
#include "world/addons.h"
#include "world/articles.h"
#include "world/briefing.h"

namespace {

// A SoundOn of 0 skips the sound library calls below altogether.
bool SoundReady() { return ConfigData.SoundOn != 0; }

// "!" (or nothing at all) where a picture or object may be left out.
bool NoneGiven(const char* line) { return line[0] == '!' || line[0] == '\0'; }

// Catalogue briefings name a bare picture, wrapped here into ./data/briefing/NAME.bmp. Add-on
// briefings hold whole paths, so they load their slots directly.
void LoadBriefingPicture(int slot, const char* name) {
  char path[300];
  std::snprintf(path, sizeof path, "./data/briefing/%s.bmp", name);
  ReleaseTextureSlot(slot);
  LoadTextureSlot(slot, path, 0);
}

// Clearing Running lets the callers simply return; the message loop then ends the game.
void BriefingOpenFailed() {
  ShowError("error", "briefing data open failed");
  Running = 0;
}

void LoadCatalogueBriefing(const MissionEntry& row) {
  char path[300];
  std::snprintf(path, sizeof path, "%s%s.txt", row.mapDir, row.pointName);
  FILE* file = OsOpenFile(path, "rb");
  if (!file) {
    BriefingOpenFailed();
    return;
  }
  // The record keeps its storage between calls, so it still holds the last briefing when the next
  // read starts.
  static CatalogueBriefing b;
  ReadCatalogueBriefing(file, &b);
  std::fclose(file);
  LoadBriefingPicture(BriefingPicture1Slot, b.picture1);
  if (!NoneGiven(b.picture2)) {
    // LoadBriefing zeroed the counter, so it stays 0 when there is only one picture.
    StateCounter = 1;  // two pictures
    LoadBriefingPicture(BriefingPicture2Slot, b.picture2);
  }
  SkyIndex = ValidSkyIndex(b.sky);
  // The length comes from the destination, so the source text must be at least as large.
  std::memcpy(BriefingText, b.text, sizeof BriefingText);
  // The two switches are read differently: any first character but '0' turns the probes on, while
  // the tint needs exactly '1'.
  ExtraWallProbes = row.extraProbes[0] != '0' ? 1 : 0;
  NightTint = row.nightTint[0] == '1' ? 1 : 0;
}

void LoadAddonBriefing(const char* mifPath) {
  FILE* file = OsOpenFile(mifPath, "r");
  if (!file) {
    BriefingOpenFailed();
    return;
  }
  static MissionInfo m;
  ReadMissionInfo(file, &m);
  std::fclose(file);
  std::memcpy(AddonTitle, m.title, sizeof AddonTitle);
  std::memcpy(AddonBlockPath, m.blockPath, sizeof AddonBlockPath);
  std::memcpy(AddonPointPath, m.pointPath, sizeof AddonPointPath);
  SkyIndex = ValidSkyIndex(m.sky);
  // Bit 0 is the probes and bit 1 the tint: a value of 2 gives probes 0 and tint 1.
  ExtraWallProbes = m.switches & 1;
  NightTint = (m.switches >> 1) & 1;
  if (!NoneGiven(m.object)) LoadAddonArticle(m.object);
  ReleaseTextureSlot(BriefingPicture1Slot);
  LoadTextureSlot(BriefingPicture1Slot, m.picture1, 0);
  if (!NoneGiven(m.picture2)) {
    StateCounter = 1;
    ReleaseTextureSlot(BriefingPicture2Slot);
    LoadTextureSlot(BriefingPicture2Slot, m.picture2, 0);
  }
  std::memcpy(BriefingText, m.text, sizeof BriefingText);
}

}  // namespace

void LoadBriefing() {
  // On the list screen the counter is the top visible row. It is saved before being cleared, and
  // ReturnToMissionSelect puts it back.
  SavedListTop = StateCounter;
  GameState = Briefing;
  StateCounter = 0;
  if (AddonListShown == 0) {
    // CurrentMission also carries the hover codes of the list screen, so it is checked before it
    // indexes a table.
    if (CurrentMission < 0 || CurrentMission >= MissionCount) {
      BriefingOpenFailed();
      return;
    }
    LoadCatalogueBriefing(MissionCatalogue[CurrentMission]);
  } else {
    if (CurrentMission < 0 || CurrentMission >= AddonCount) {
      BriefingOpenFailed();
      return;
    }
    LoadAddonBriefing(AddonPaths[CurrentMission]);
  }
}

namespace {

void ReleaseAddonModel() { ReleaseMeshSlot(AddonArticleMeshSlot); }

void LoadAddonModel(const char* path) { LoadMeshSlot(path, AddonArticleMeshSlot, GFX_VERTEX_MESH); }

}  // namespace

// The old model, texture and sound are released before the file is opened. If it does not open,
// the size, durability and lift of the kind stay as they were.
void LoadAddonArticle(const char* path) {
  ReleaseAddonModel();
  ReleaseTextureSlot(AddonArticleTextureSlot);
  if (SoundReady() && DSrelease) DSrelease(AddonArticleSound);
  FILE* file = OsOpenFile(path, "r");
  if (!file) return;
  static CustomObject o;
  ReadCustomObject(file, &o);
  std::fclose(file);
  ApplyCustomObject(o);
}

// Loads into the slots without releasing them first; LoadAddonArticle does that before it calls
// this.
void ApplyCustomObject(const CustomObject& o) {
  ArticleKindSpec& k = ArticleKind[AddonArticleKind];
  LoadAddonModel(o.model);
  LoadTextureSlot(AddonArticleTextureSlot, o.texture, 0);
  // The numbers are kept as the bytes the kind table holds.
  k.size = static_cast<int8_t>(o.size);
  // Only the low byte is kept: 100 stays 100, but 200 is stored as -56.
  k.durability = static_cast<int8_t>(o.durability);
  // The library opens the file itself: hand it the path the game's own
  // file lookup finds (letter case, the player's add-on folder).
  char sound[sizeof o.sound + 1024];
  OsResolvePath(o.sound, sound, sizeof sound);
  if (SoundReady() && DSload) DSload(sound, AddonArticleSound);
  k.lift = static_cast<int8_t>(o.lift);
}
