/*
 * Turns "name = value" text into IniSettings, driven by one table whose rows tie a name to a
 * record field, its kind and its limits. ReadSettingsIni resets to the defaults and loads the
 * file, ParseSettingsIni cuts it into lines, and ApplyIniSetting checks and stores one value.
 * FormatIniValue goes the other way through the same table, so a valid value it writes can be read
 * back.
 */
#include "core/settings_ini.h"

#include <strings.h>

#include <cstring>

#include "platform/os.h"

IniSettingsRecord IniSettings = DefaultIniSettings();

namespace {

enum IniKind { IniNumber, IniSwitch, IniChoice };

struct IniSetting {
  const char* name;
  IniKind kind;
  // A pointer to member lets the same code read or write whichever field the row names.
  int IniSettingsRecord::*field;
  int low, high;             // numbers
  const char* choices[2];    // choices: the value 0 and 1
  const char* help;
};

// A new setting needs a row here, a record field, a default and a higher IniSettingCount. With the
// count raised but no row added, Find would pass a null name to strcasecmp.
const IniSetting Settings[IniSettingCount] = {
    {"scale", IniChoice, &IniSettingsRecord::scale, 0, 1, {"smooth", "integer"},
     "smooth: the largest picture that fits; integer: whole multiples only, crisp pixels"},
    {"pad_look", IniNumber, &IniSettingsRecord::padLook, 1, 100, {},
     "right stick turn at full tilt, in mouse pixels a frame (1-100)"},
    {"pad_invert_look", IniSwitch, &IniSettingsRecord::padInvertLook, 0, 1, {},
     "yes: pushing the right stick up looks down"},
    {"pad_dead_zone", IniNumber, &IniSettingsRecord::padDeadZone, 0, 90, {},
     "percent of a stick's travel that does nothing (0-90)"},
};

int Find(const char* name) {
  for (int i = 0; i < IniSettingCount; i++)
    if (strcasecmp(Settings[i].name, name) == 0) return i;
  return -1;
}

// Whole numbers only: "20", not "20.5", "+20" or "0x14".
bool ParseWhole(const char* v, int* out) {
  // Six digits at most keep n below 1000000, so the sum cannot overflow an int. Leading zeros
  // pass: "020" gives 20.
  if (!*v || strlen(v) > 6) return false;
  int n = 0;
  for (const char* p = v; *p; p++) {
    if (*p < '0' || *p > '9') return false;
    n = n * 10 + (*p - '0');
  }
  *out = n;
  return true;
}

void Trim(char* s) {
  size_t n = strlen(s);
  while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\t' || s[n - 1] == '\r')) s[--n] = 0;
  size_t a = 0;
  while (s[a] == ' ' || s[a] == '\t') a++;
  // The ranges overlap, hence memmove; the + 1 takes the terminator along. " ab" has n = 3 and a =
  // 1, so 3 bytes move.
  if (a) memmove(s, s + a, n - a + 1);
}

}  // namespace

IniSettingsRecord DefaultIniSettings() { return IniSettingsRecord{IniScaleSmooth, 20, 0, 20}; }

const char* IniSettingName(int index) {
  return index >= 0 && index < IniSettingCount ? Settings[index].name : "";
}
const char* IniSettingHelp(int index) {
  return index >= 0 && index < IniSettingCount ? Settings[index].help : "";
}

void FormatIniValue(const IniSettingsRecord& s, int index, char* out, int size) {
  if (size <= 0) return;
  out[0] = 0;
  if (index < 0 || index >= IniSettingCount) return;
  const IniSetting& st = Settings[index];
  const int v = s.*st.field;
  if (st.kind == IniNumber)
    snprintf(out, static_cast<size_t>(size), "%d", v);
  else if (st.kind == IniSwitch)
    snprintf(out, static_cast<size_t>(size), "%s", v ? "yes" : "no");
  else
    snprintf(out, static_cast<size_t>(size), "%s", st.choices[v ? 1 : 0]);
}

// Writes the field only when it returns 0 and `why` only when it returns 1, so a rejected value
// leaves the record as it was.
int ApplyIniSetting(IniSettingsRecord* s, const char* name, const char* value, char* why,
                    int whySize) {
  const int i = Find(name);
  if (i < 0) return -1;
  const IniSetting& st = Settings[i];
  int v = 0;
  bool ok = false;
  if (st.kind == IniNumber) {
    ok = ParseWhole(value, &v) && v >= st.low && v <= st.high;
    if (!ok) snprintf(why, static_cast<size_t>(whySize), "a whole number %d-%d", st.low, st.high);
  } else if (st.kind == IniSwitch) {
    if (!strcasecmp(value, "yes") || !strcasecmp(value, "on") || !strcmp(value, "1")) {
      v = 1;
      ok = true;
    } else if (!strcasecmp(value, "no") || !strcasecmp(value, "off") || !strcmp(value, "0")) {
      ok = true;
    }
    if (!ok) snprintf(why, static_cast<size_t>(whySize), "yes or no");
  } else {
    for (int c = 0; c < 2; c++)
      if (!strcasecmp(value, st.choices[c])) {
        v = c;
        ok = true;
      }
    if (!ok) snprintf(why, static_cast<size_t>(whySize), "%s or %s", st.choices[0], st.choices[1]);
  }
  if (!ok) return 1;
  s->*st.field = v;
  return 0;
}

int ParseSettingsIni(const char* text, size_t size, const char* name, IniSettingsRecord* out,
                     FILE* warnings) {
  const IniSettingsRecord defaults = DefaultIniSettings();
  int warned = 0;
  int lineNo = 0;
  size_t pos = 0;
  // One line at a time into a bounded buffer; a longer line is cut, which
  // can only make it a bad line.
  char line[256];
  while (pos < size) {
    lineNo++;
    size_t n = 0;
    while (pos < size && text[pos] != '\n') {
      // Keeps one byte for the terminator, so 255 characters fit and the rest of the line is
      // skipped. A zero byte becomes a space, as it would otherwise end the string early.
      if (n + 1 < sizeof line) line[n++] = text[pos] == 0 ? ' ' : text[pos];
      pos++;
    }
    // Without a final newline this leaves pos at size + 1, which still ends the loop.
    pos++;  // the newline
    line[n] = 0;
    // Cut before the "=" is looked for, so a comment holding one is not taken for a setting.
    if (char* hash = strchr(line, '#')) *hash = 0;
    Trim(line);
    if (!line[0]) continue;
    // The first "=" splits the line; later ones belong to the value.
    char* eq = strchr(line, '=');
    if (!eq) {
      if (warnings) fprintf(warnings, "%s:%d: expected name = value; line ignored\n", name, lineNo);
      warned++;
      continue;
    }
    *eq = 0;
    char* key = line;
    char* value = eq + 1;
    Trim(key);
    Trim(value);
    char why[64] = "";
    const int r = ApplyIniSetting(out, key, value, why, sizeof why);
    if (r < 0) {
      if (warnings) fprintf(warnings, "%s:%d: unknown setting \"%s\" ignored\n", name, lineNo, key);
      warned++;
    } else if (r > 0) {
      const int i = Find(key);
      char fallback[32];
      FormatIniValue(defaults, i, fallback, sizeof fallback);
      // Needed because an earlier line may have set the field: "pad_look = 50" followed by
      // "pad_look = 500" ends at 20, not 50.
      out->*Settings[i].field = defaults.*Settings[i].field;
      if (warnings)
        fprintf(warnings, "%s:%d: %s = \"%s\" is not %s; using the default %s\n", name, lineNo,
                Settings[i].name, value, why, fallback);
      warned++;
    }
  }
  return warned;
}

int ReadSettingsIni(const char* path) {
  IniSettings = DefaultIniSettings();
  FILE* f = OsOpenFile(path, "rb");
  if (!f) return 0;
  // Settings files are a few hundred bytes; more than this is not one.
  static char text[16384];
  const size_t got = fread(text, 1, sizeof text, f);
  fclose(f);
  ParseSettingsIni(text, got, path, &IniSettings, stderr);
  return 1;
}
