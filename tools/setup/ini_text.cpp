/*
 * Reads, writes and edits selkhar.ini, and applies lines that may belong to it or to config.dat. A
 * line is offered to the ini settings first and goes on to ApplySetting only when they do not know
 * its name. The caller owns both records and learns through touchedIni whether the ini one
 * changed.
 */
#include "tools/setup/ini_text.h"

#include <unistd.h>

#include <cstdio>

namespace {

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

}  // namespace

std::string IniPathBeside(const std::string& configPath) {
  size_t slash = configPath.rfind('/');
  return slash == std::string::npos ? "selkhar.ini" : configPath.substr(0, slash + 1) + "selkhar.ini";
}

std::string FormatIniSettings(const IniSettingsRecord& s) {
  std::string out = "# Selkhar settings (selkhar.ini)\n";
  for (int i = 0; i < IniSettingCount; i++) {
    char value[32], line[200];
    FormatIniValue(s, i, value, sizeof value);
    snprintf(line, sizeof line, "%-15s = %-10s # %s\n", IniSettingName(i), value, IniSettingHelp(i));
    out += line;
  }
  return out;
}

bool ReadIniFile(const std::string& path, IniSettingsRecord& s) {
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return false;
  std::string text;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  fclose(f);
  // Defaults go in before parsing, so a setting the file does not name gets its default, not the
  // caller's old value.
  s = DefaultIniSettings();
  ParseSettingsIni(text.data(), text.size(), path.c_str(), &s, stderr);
  return true;
}

bool WriteIniFile(const std::string& path, const IniSettingsRecord& s) {
  const std::string text = FormatIniSettings(s);
  const std::string tmp = path + ".tmp";
  FILE* f = fopen(tmp.c_str(), "wb");
  if (!f) return false;
  bool ok = fwrite(text.data(), 1, text.size(), f) == text.size();
  // fclose comes first in the test so that it runs even after a short write. It also flushes the
  // buffer, so a full disk may show up only here.
  ok = fclose(f) == 0 && ok;
  if (ok) ok = rename(tmp.c_str(), path.c_str()) == 0;
  if (!ok) unlink(tmp.c_str());
  return ok;
}

bool ApplyAnySetting(SettingsBlock& block, IniSettingsRecord& ini, const std::string& rawLine,
                     bool& touchedIni, std::string& error) {
  std::string line = rawLine.substr(0, rawLine.find('#'));
  size_t eq = line.find('=');
  if (eq != std::string::npos) {
    const std::string name = Trim(line.substr(0, eq)), value = Trim(line.substr(eq + 1));
    char why[64] = "";
    const int r = ApplyIniSetting(&ini, name.c_str(), value.c_str(), why, sizeof why);
    if (r == 0) {
      touchedIni = true;
      return true;
    }
    if (r > 0) {
      error = name + " takes " + why + ", not \"" + value + "\"";
      return false;
    }
  }
  // Reached with a negative r or no '='. The raw line is passed on because ApplySetting strips
  // comments and accepts blank lines itself.
  return ApplySetting(block, rawLine, error);
}

bool ApplyAnySettingsText(SettingsBlock& block, IniSettingsRecord& ini, const std::string& text,
                          bool& touchedIni, std::string& error) {
  size_t pos = 0;
  int lineNo = 0;
  while (pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    if (nl == std::string::npos) nl = text.size();
    lineNo++;
    std::string e;
    if (!ApplyAnySetting(block, ini, text.substr(pos, nl - pos), touchedIni, e)) {
      error = "line " + std::to_string(lineNo) + ": " + e;
      // Stops at the first bad line; the lines before it stay applied to both records.
      return false;
    }
    pos = nl + 1;
  }
  return true;
}
