// selkhar.ini: the settings config.dat has no room for, as readable
// "name = value" lines ('#' starts a comment).  The game reads it once at
// start-up; selkhar-setup writes and prints it.  A missing file means the
// defaults; an unknown name or a bad value is warned about on stderr, naming
// the line, and the default is kept.
#pragma once
#include <cstddef>
#include <cstdio>

enum IniScale { IniScaleSmooth = 0, IniScaleInteger = 1 };

struct IniSettingsRecord {
  int scale;          // IniScale: smooth fills the window, integer keeps whole multiples
  int padLook;        // 1..100: cursor pixels a frame the right stick turns at full tilt
  int padInvertLook;  // 0/1: pushing the right stick up looks down
  int padDeadZone;    // 0..90: percent of a stick's travel that does nothing
};

extern IniSettingsRecord IniSettings;

IniSettingsRecord DefaultIniSettings();

// Parses the text of a settings file into `out` (which starts from the
// defaults).  Warnings go to `warnings` as "NAME:LINE: ..." (null: none).
// Returns the number of warnings.
int ParseSettingsIni(const char* text, size_t size, const char* name, IniSettingsRecord* out,
                     FILE* warnings);
// Reads the file at `path` into IniSettings, warnings to stderr.  A missing
// file leaves the defaults and says nothing.  1 when a file was read.
int ReadSettingsIni(const char* path);

// The settings one by one, for selkhar-setup.
constexpr int IniSettingCount = 4;
const char* IniSettingName(int index);
const char* IniSettingHelp(int index);
// The value as the file spells it ("smooth", "20", "no").
void FormatIniValue(const IniSettingsRecord& s, int index, char* out, int size);
// -1: no such setting; 0: set; 1: bad value (`why` says what it takes).
int ApplyIniSetting(IniSettingsRecord* s, const char* name, const char* value, char* why,
                    int whySize);
