/*
 * Converts the setting bytes of config.dat to readable "name = value" lines and back. kSettings
 * ties each name to its byte, kind and limit, and both directions walk that one table, so a
 * setting added there is printed and parsed alike. Key bindings are stored as indexes into
 * KeyTable and pass through key names on the way in and out. Text is applied line by line to a
 * block the caller owns, normally one filled by DefaultSettings.
 */
#include "tools/setup/settings_text.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>

#include "data/key_names.h"
#include "data/key_table.h"

namespace {

enum Kind { Binding, Number, Switch };

// offset is the setting's place in SettingsBlock::bytes, so changing one changes the meaning of
// saved settings. max is read for the Number kind only; bindings and switches leave it 0.
struct Setting {
  const char* name;
  int offset;
  Kind kind;
  int max;  // for numbers
  const char* help;
};

const Setting kSettings[] = {
    {"look_up", 0, Binding, 0, "look up (held)"},
    {"look_down", 1, Binding, 0, "look down (held)"},
    {"turn_left", 2, Binding, 0, "turn left (held)"},
    {"turn_right", 3, Binding, 0, "turn right (held)"},
    {"forward", 4, Binding, 0, "run forward (held)"},
    {"backward", 5, Binding, 0, "move backward (held)"},
    {"strafe_left", 6, Binding, 0, "step left (held)"},
    {"strafe_right", 7, Binding, 0, "step right (held)"},
    {"walk", 8, Binding, 0, "walk forward (held)"},
    {"jump", 9, Binding, 0, "jump"},
    {"reload", 10, Binding, 0, "reload"},
    {"drop", 11, Binding, 0, "drop the weapon in hand"},
    {"scope", 12, Binding, 0, "scope view on and off"},
    {"fire_mode", 13, Binding, 0, "switch fire mode"},
    {"change_weapon", 14, Binding, 0, "change weapon"},
    {"first_weapon", 15, Binding, 0, "take the first weapon"},
    {"second_weapon", 16, Binding, 0, "take the second weapon"},
    {"fire", 17, Binding, 0, "fire (held)"},
    {"sensitivity", 18, Number, 255, "mouse turn per pixel, hundredths of a degree (0-255)"},
    {"full_screen", 19, Switch, 0, "yes: full screen, no: 640 x 480 window"},
    {"sound", 20, Switch, 0, "sound on"},
    {"blood", 21, Switch, 0, "blood and wall marks (no: grey dust)"},
    {"brightness", 22, Number, 51, "white overlay over the picture (0-51)"},
    {"invert_mouse", 23, Switch, 0, "moving the mouse up looks down"},
    {"frame_skip", 24, Switch, 0, "draw only two frames in three (slow machines)"},
    {"crosshair", 25, Number, 2, "0 or 1: crosshair style, 2: none"},
};

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

// A binding byte is an index into the key table; 255 = unbound.
int BindingFromKeyName(const std::string& name) {
  if (strcasecmp(name.c_str(), "NONE") == 0) return 255;
  int vk = VirtualKeyFromName(name.c_str());
  // The lowest matching index wins if a key is listed twice. Index 255 means unbound, so the table
  // has to stay shorter than 256 entries. A key missing from it gives -1, which ApplySetting
  // reports as unknown.
  for (int i = 0; i < KeyTableSize; i++)
    if (KeyTable[i] == vk) return i;
  return -1;
}

std::string BindingName(uint8_t b) {
  // Catches 255 and any other byte past the table, so a damaged binding prints as NONE instead of
  // reading out of bounds.
  if (b >= KeyTableSize) return "NONE";
  const char* n = VirtualKeyName(KeyTable[b]);
  return n ? n : "NONE";
}

bool ParseNumber(const std::string& v, int max, int& out) {
  // Four digits at most keep atoi far inside the range of int. "0255" passes as 255, but "00255"
  // is refused. A minus sign fails the digit check below.
  if (v.empty() || v.size() > 4) return false;
  for (char c : v)
    if (c < '0' || c > '9') return false;
  out = atoi(v.c_str());
  return out <= max;
}

bool ParseSwitch(const std::string& v, int& out) {
  const char* s = v.c_str();
  if (!strcasecmp(s, "yes") || !strcasecmp(s, "on") || !strcasecmp(s, "1")) {
    out = 1;
    return true;
  }
  if (!strcasecmp(s, "no") || !strcasecmp(s, "off") || !strcasecmp(s, "0")) {
    out = 0;
    return true;
  }
  return false;
}

// A key name that is not in the table gives -1, which the cast turns into 255, so that default
// ends up unbound. An unknown setting name changes nothing.
void Bind(SettingsBlock& s, const char* name, const char* key) {
  for (const Setting& st : kSettings)
    if (!strcmp(st.name, name)) s.bytes[st.offset] = static_cast<uint8_t>(BindingFromKeyName(key));
}

}  // namespace

SettingsBlock DefaultSettings() {
  SettingsBlock s;
  // Zero is a real key index, not "unbound", so a new binding needs its own Bind call or it starts
  // on the table's first key.
  memset(s.bytes, 0, sizeof s.bytes);
  Bind(s, "look_up", "UP");
  Bind(s, "look_down", "DOWN");
  Bind(s, "turn_left", "LEFT");
  Bind(s, "turn_right", "RIGHT");
  Bind(s, "forward", "W");
  Bind(s, "backward", "S");
  Bind(s, "strafe_left", "A");
  Bind(s, "strafe_right", "D");
  Bind(s, "walk", "SHIFT");
  Bind(s, "jump", "SPACE");
  Bind(s, "reload", "R");
  Bind(s, "drop", "G");
  Bind(s, "scope", "RBUTTON");
  Bind(s, "fire_mode", "B");
  Bind(s, "change_weapon", "Q");
  Bind(s, "first_weapon", "1");
  Bind(s, "second_weapon", "2");
  Bind(s, "fire", "LBUTTON");
  s.bytes[18] = 20;  // sensitivity: 0.2 degrees per pixel
  s.bytes[19] = 0;   // window
  s.bytes[20] = 1;   // sound
  s.bytes[21] = 1;   // blood
  s.bytes[22] = 0;   // brightness
  s.bytes[23] = 0;   // invert mouse
  s.bytes[24] = 0;   // frame skip
  s.bytes[25] = 0;   // crosshair
  return s;
}

std::string FormatSettings(const SettingsBlock& s) {
  std::string out = "# Selkhar settings (config.dat)\n";
  char line[160];
  for (const Setting& st : kSettings) {
    uint8_t b = s.bytes[st.offset];
    std::string value;
    if (st.kind == Binding)
      value = BindingName(b);
    else if (st.kind == Switch)
      value = b ? "yes" : "no";
    else
      value = std::to_string(b);
    // The help follows a '#', so ApplySetting drops it when the printed text is read back.
    snprintf(line, sizeof line, "%-14s = %-10s # %s\n", st.name, value.c_str(), st.help);
    out += line;
  }
  return out;
}

// Returns true for blank and comment-only lines, which change nothing. The byte is stored only
// after the value has passed its check, so a refused line leaves the block as it was.
bool ApplySetting(SettingsBlock& s, const std::string& rawLine, std::string& error) {
  std::string line = rawLine;
  size_t hash = line.find('#');
  if (hash != std::string::npos) line.resize(hash);
  line = Trim(line);
  if (line.empty()) return true;
  size_t eq = line.find('=');
  if (eq == std::string::npos) {
    error = "expected name = value, got \"" + line + "\"";
    return false;
  }
  std::string name = Trim(line.substr(0, eq)), value = Trim(line.substr(eq + 1));
  for (const Setting& st : kSettings) {
    if (strcasecmp(st.name, name.c_str()) != 0) continue;
    int v = 0;
    if (st.kind == Binding) {
      v = BindingFromKeyName(value);
      if (v < 0) {
        error = "unknown key \"" + value + "\" for " + st.name + " (see --keys)";
        return false;
      }
    } else if (st.kind == Switch) {
      if (!ParseSwitch(value, v)) {
        error = std::string(st.name) + " takes yes or no, not \"" + value + "\"";
        return false;
      }
    } else if (!ParseNumber(value, st.max, v)) {
      error = std::string(st.name) + " takes a whole number from 0 to " + std::to_string(st.max) +
              ", not \"" + value + "\"";
      return false;
    }
    s.bytes[st.offset] = static_cast<uint8_t>(v);
    return true;
  }
  error = "unknown setting \"" + name + "\"";
  return false;
}

bool ApplySettingsText(SettingsBlock& s, const std::string& text, std::string& error) {
  size_t pos = 0;
  int lineNo = 0;
  // The <= lets the text after a final newline, or an empty text, count as one last blank line,
  // which ApplySetting accepts. Since pos becomes nl + 1, the loop still ends.
  while (pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    if (nl == std::string::npos) nl = text.size();
    lineNo++;
    std::string e;
    if (!ApplySetting(s, text.substr(pos, nl - pos), e)) {
      error = "line " + std::to_string(lineNo) + ": " + e;
      // Lines before the bad one stay applied, so a caller that wants all or nothing has to work
      // on a copy.
      return false;
    }
    pos = nl + 1;
  }
  return true;
}

std::string ListBindableKeys() {
  std::string out;
  for (int i = 0; i < KeyTableSize; i++) {
    // Goes through BindingName, so the list shows the same names as FormatSettings, and a table
    // entry without a name appears as NONE.
    out += BindingName(static_cast<uint8_t>(i));
    out += i + 1 < KeyTableSize ? " " : "\n";
  }
  return out;
}
