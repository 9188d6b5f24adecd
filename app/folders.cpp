/*
 * Finds the game's data folder and settings files, and reports a missing one with the paths that
 * were tried. EnterGameFolders changes the working directory, so it has to come before anything
 * that reads a "./data/..." path. Missing data or config.dat returns 0 to the caller, while a
 * missing selkhar.ini just means default settings.
 */
#include "app/folders.h"

#include <cstdio>

#include "core/config.h"
#include "core/settings_ini.h"

void ShowPathsError(const char* what, const OsPathTrail& tried, const char* fix) {
  // Longer than the one-line messages' 256 bytes: every path is named whole.
  char text[OsTrailSize * (OsPathSize + 220) + 600];
  int n = std::snprintf(text, sizeof text, "%s; tried:", what);
  // snprintf returns the length it wanted, so n can pass the end of the buffer. Without the test,
  // sizeof text - n would wrap to a huge size.
  for (int i = 0; i < tried.count && n > 0 && n < static_cast<int>(sizeof text); i++)
    n += std::snprintf(text + n, sizeof text - n, tried.note[i][0] ? "\n  %s (%s)" : "\n  %s%s",
                       tried.path[i], tried.note[i]);
  if (n > 0 && n < static_cast<int>(sizeof text))
    std::snprintf(text + n, sizeof text - n, "\n%s", fix);
  OsMessageBox("error", text);
}

int EnterGameFolders() {
  char folder[OsPathSize];
  static OsPathTrail tried;
  if (!OsFindDataFolder(folder, sizeof folder, &tried)) {
    ShowPathsError("game data not found", tried,
                   "Start Selkhar from the folder that holds data/ (build/stage), or install it "
                   "with cmake --install build --prefix ~/.local and start it as selkhar.");
    return 0;
  }
  if (!OsSetCurrentDirectory(folder)) {
    // The trail is cut down to the one folder that was found but could not be entered.
    tried.count = 1;
    std::snprintf(tried.path[0], sizeof tried.path[0], "%s", folder);
    std::snprintf(tried.note[0], sizeof tried.note[0], "cannot enter it");
    ShowPathsError("game data not found", tried, "Check the folder's permissions.");
    return 0;
  }
  char user[OsPathSize];
  // Having no user folder is not an error: an empty name is passed and the start goes on.
  OsSetUserFolder(OsUserDataDir(user, sizeof user) ? user : "");
  return 1;
}

int ReadGameConfig() {
  char path[OsPathSize];
  static OsPathTrail tried;
  if (!OsFindSettingsFile("config.dat", path, sizeof path, &tried)) {
    char target[OsPathSize];
    char fix[OsPathSize + 200];
    if (OsSettingsTarget("config.dat", target, sizeof target))
      std::snprintf(fix, sizeof fix, "Run selkhar-setup to write the default settings to %s.", target);
    else
      std::snprintf(fix, sizeof fix, "Run selkhar-setup to write the default settings.");
    ShowPathsError("config data open failed", tried, fix);
    return 0;
  }
  // A file that was found but cannot be read gives ReadConfig's own result, without the message
  // above.
  return ReadConfig(path);
}

void ReadGameSettingsIni() {
  char path[OsPathSize];
  static OsPathTrail tried;
  if (OsFindSettingsFile("selkhar.ini", path, sizeof path, &tried))
    ReadSettingsIni(path);
  else
    IniSettings = DefaultIniSettings();
}
