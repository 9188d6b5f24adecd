// selkhar.ini for selkhar-setup: where it goes beside config.dat, its
// readable form, and text whose lines may name settings of either file.
#pragma once
#include <string>

#include "core/settings_ini.h"
#include "tools/setup/settings_text.h"

// selkhar.ini in the folder of the config.dat at `configPath`.
std::string IniPathBeside(const std::string& configPath);
std::string FormatIniSettings(const IniSettingsRecord& s);
// Reads the file as the game does (warnings on stderr); false when missing.
bool ReadIniFile(const std::string& path, IniSettingsRecord& s);
// Written beside and renamed, so a failed write leaves the old file.
bool WriteIniFile(const std::string& path, const IniSettingsRecord& s);

// "name = value" for a setting of either file.  `touchedIni` is set when the
// line named a selkhar.ini setting.  False with `error` as ApplySetting.
bool ApplyAnySetting(SettingsBlock& block, IniSettingsRecord& ini, const std::string& line,
                     bool& touchedIni, std::string& error);
// Every line of a text; the error names the line.
bool ApplyAnySettingsText(SettingsBlock& block, IniSettingsRecord& ini, const std::string& text,
                          bool& touchedIni, std::string& error);
