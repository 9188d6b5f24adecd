// selkhar-setup: writes config.dat and selkhar.ini beside it from readable
// settings, or prints them.
#include <getopt.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/setup/ini_text.h"
#include "tools/setup/settings_text.h"

namespace {

const char kUsage[] =
    "Usage: selkhar-setup [OPTION]... [FILE]\n"
    "Write or show Selkhar's settings file FILE (default: config.dat) and the\n"
    "selkhar.ini beside it, which holds what config.dat has no room for\n"
    "(scale, pad_look, pad_invert_look, pad_dead_zone).\n"
    "\n"
    "With no option, both get the default settings (WASD, mouse look, left\n"
    "button fire).  selkhar.ini is written when one of its settings is given\n"
    "or when it does not exist yet.\n"
    "  -p, --print            print FILE as readable settings and write nothing\n"
    "  -f, --from TEXT        take the settings from the text file TEXT, in the\n"
    "                         form --print shows (unlisted settings keep defaults)\n"
    "  -s, --set NAME=VALUE   change one setting, starting from FILE when it\n"
    "                         exists (may be given more than once)\n"
    "  -d, --defaults         start from the defaults even when FILE exists\n"
    "      --keys             list the key names a binding accepts\n"
    "  -h, --help             show this help\n"
    "\n"
    "Example: selkhar-setup --set fire=LBUTTON --set sensitivity=30 --set scale=integer\n";

bool ReadFile(const char* path, std::string& out) {
  FILE* f = fopen(path, "rb");
  if (!f) return false;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  fclose(f);
  return true;
}

// A short file reads as zeros, as the game reads it.
bool ReadBlock(const char* path, SettingsBlock& s) {
  std::string bytes;
  if (!ReadFile(path, bytes)) return false;
  memset(s.bytes, 0, sizeof s.bytes);
  memcpy(s.bytes, bytes.data(), bytes.size() < sizeof s.bytes ? bytes.size() : sizeof s.bytes);
  return true;
}

// Written beside the target and renamed, so a failed write leaves the old file.
bool WriteBlock(const char* path, const SettingsBlock& s) {
  std::string tmp = std::string(path) + ".tmp";
  FILE* f = fopen(tmp.c_str(), "wb");
  if (!f) return false;
  bool ok = fwrite(s.bytes, 1, sizeof s.bytes, f) == sizeof s.bytes;
  ok = fclose(f) == 0 && ok;
  if (ok) ok = rename(tmp.c_str(), path) == 0;
  if (!ok) unlink(tmp.c_str());
  return ok;
}

int Fail(const std::string& message) {
  fprintf(stderr, "selkhar-setup: %s\n", message.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  static const option kOptions[] = {
      {"print", no_argument, nullptr, 'p'},   {"from", required_argument, nullptr, 'f'},
      {"set", required_argument, nullptr, 's'}, {"defaults", no_argument, nullptr, 'd'},
      {"keys", no_argument, nullptr, 'k'},    {"help", no_argument, nullptr, 'h'},
      {nullptr, 0, nullptr, 0},
  };
  bool print = false, defaults = false;
  const char* from = nullptr;
  std::vector<std::string> sets;
  int c;
  while ((c = getopt_long(argc, argv, "pf:s:dh", kOptions, nullptr)) != -1) {
    switch (c) {
      case 'p': print = true; break;
      case 'f': from = optarg; break;
      case 's': sets.push_back(optarg); break;
      case 'd': defaults = true; break;
      case 'k': fputs(ListBindableKeys().c_str(), stdout); return 0;
      case 'h': fputs(kUsage, stdout); return 0;
      default: fputs("Try 'selkhar-setup --help'.\n", stderr); return 2;
    }
  }
  if (argc - optind > 1) return Fail("one settings file at most (try --help)");
  const char* path = optind < argc ? argv[optind] : "config.dat";
  const std::string iniPath = IniPathBeside(path);

  if (print) {
    if (from || !sets.empty() || defaults) return Fail("--print writes nothing; use it alone");
    SettingsBlock s;
    if (!ReadBlock(path, s)) return Fail(std::string("cannot read ") + path);
    IniSettingsRecord ini = DefaultIniSettings();
    ReadIniFile(iniPath, ini);  // missing: the defaults the game would use
    fputs(FormatSettings(s).c_str(), stdout);
    fputs("\n", stdout);
    fputs(FormatIniSettings(ini).c_str(), stdout);
    return 0;
  }

  SettingsBlock s = DefaultSettings();
  IniSettingsRecord ini = DefaultIniSettings();
  bool iniExists = false;
  if (!defaults && !from && !sets.empty()) {  // keep what is there
    ReadBlock(path, s);
    iniExists = ReadIniFile(iniPath, ini);
  } else if (FILE* f = fopen(iniPath.c_str(), "rb")) {
    iniExists = true;
    fclose(f);
  }
  std::string error;
  bool touchedIni = false;
  if (from) {
    std::string text;
    if (!ReadFile(from, text)) return Fail(std::string("cannot read ") + from);
    if (!ApplyAnySettingsText(s, ini, text, touchedIni, error))
      return Fail(std::string(from) + ": " + error);
  }
  for (const std::string& set : sets)
    if (!ApplyAnySetting(s, ini, set, touchedIni, error)) return Fail(error);
  if (!WriteBlock(path, s)) return Fail(std::string("cannot write ") + path);
  // Only --set of config.dat settings alone leaves an existing selkhar.ini as it is.
  const bool writeIni = touchedIni || from || sets.empty() || !iniExists;
  if (writeIni && !WriteIniFile(iniPath, ini)) return Fail("cannot write " + iniPath);
  return 0;
}
