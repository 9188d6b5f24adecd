// selkhar-setup: writes config.dat and selkhar.ini from readable settings,
// or prints them.
#include <getopt.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/os.h"
#include "tools/setup/ini_text.h"
#include "tools/setup/settings_text.h"

namespace {

const char kUsage[] =
    "Usage: selkhar-setup [OPTION]... [FILE]\n"
    "Write or show Selkhar's settings file FILE and the selkhar.ini beside it,\n"
    "which holds what config.dat has no room for (scale, pad_look,\n"
    "pad_invert_look, pad_dead_zone).\n"
    "\n"
    "With no FILE, the file the game reads: config.dat in the player's folder\n"
    "($XDG_CONFIG_HOME/selkhar, by default ~/.config/selkhar) when it exists,\n"
    "else the one in the game's data folder.  The changed settings are written\n"
    "back there, or to the player's folder when that file cannot be written or\n"
    "belongs to an installed game.  selkhar.ini is found and written the same way.\n"
    "\n"
    "With no option, both get the default settings (WASD, mouse look, left\n"
    "button fire).  selkhar.ini is written when one of its settings is given or\n"
    "when there is none yet.\n"
    "  -p, --print            print FILE as readable settings (the first line, a\n"
    "                         comment, names the file) and write nothing\n"
    "  -f, --from TEXT        take the settings from the text file TEXT, in the\n"
    "                         form --print shows (unlisted settings keep defaults)\n"
    "  -s, --set NAME=VALUE   change one setting, starting from FILE when it\n"
    "                         exists (may be given more than once)\n"
    "  -d, --defaults         start from the defaults even when FILE exists\n"
    "      --keys             list the key names a binding accepts\n"
    "  -h, --help             show this help\n"
    "\n"
    "Example: selkhar-setup --set fire=LBUTTON --set sensitivity=30 --set scale=integer\n";

// Appends to out rather than replacing it, so callers pass an empty string. An empty file still
// returns true; false means only that it could not be opened.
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
  // Cleared only once the file has been read, so a failed read leaves the caller's values alone.
  // main relies on this to keep the defaults when a named FILE does not exist yet.
  memset(s.bytes, 0, sizeof s.bytes);
  // Copies at most 47 bytes: a 10-byte file sets bytes 0 to 9 and leaves the other 37 zero, and a
  // 60-byte file loses its last 13.
  memcpy(s.bytes, bytes.data(), bytes.size() < sizeof s.bytes ? bytes.size() : sizeof s.bytes);
  return true;
}

// Written beside the target and renamed, so a failed write leaves the old file.
bool WriteBlock(const char* path, const SettingsBlock& s) {
  std::string tmp = std::string(path) + ".tmp";
  FILE* f = fopen(tmp.c_str(), "wb");
  if (!f) return false;
  bool ok = fwrite(s.bytes, 1, sizeof s.bytes, f) == sizeof s.bytes;
  // fclose stands first so that it runs even after a short fwrite. Its result counts too, since
  // buffered bytes may reach the disk only here.
  ok = fclose(f) == 0 && ok;
  if (ok) ok = rename(tmp.c_str(), path) == 0;
  // Reached with the temporary file still there when the write, the close or the rename failed.
  if (!ok) unlink(tmp.c_str());
  return ok;
}

// Which file is read and which is written: both FILE when one is named,
// else the game's own lookup.
struct SettingsFiles {
  bool chosen = false;  // by the lookup, not named
  std::string read;     // empty: nothing to start from
  std::string write;
  std::string tried;    // the paths the lookup looked at, one per line
  std::string iniRead;  // selkhar.ini, the same way; empty: none found
  std::string iniWrite;
};

SettingsFiles ChooseSettingsFiles(const char* named) {
  SettingsFiles files;
  if (named) {
    // Not checked for existence here: a missing FILE is still a valid target, and ReadBlock
    // reports it when it is read.
    files.read = files.write = named;
    files.iniRead = files.iniWrite = IniPathBeside(named);
    // Opened only to see whether it can be read. If not, iniRead becomes empty, which main takes
    // as "no selkhar.ini", while iniWrite keeps the path so the file can be created.
    if (FILE* f = fopen(files.iniRead.c_str(), "rb"))
      fclose(f);
    else
      files.iniRead.clear();
    return files;
  }
  files.chosen = true;
  // One buffer serves all four lookups, so each result is copied into its string before the next
  // call. A lookup that fails leaves its string empty.
  char path[OsPathSize];
  static OsPathTrail tried;
  if (OsFindSettingsFile("config.dat", path, sizeof path, &tried)) files.read = path;
  // Each path brings its own leading line break, so the list can follow "tried:" directly in the
  // message.
  for (int i = 0; i < tried.count; i++) files.tried += std::string("\n  ") + tried.path[i];
  if (OsSettingsTarget("config.dat", path, sizeof path)) files.write = path;
  static OsPathTrail iniTried;
  if (OsFindSettingsFile("selkhar.ini", path, sizeof path, &iniTried)) files.iniRead = path;
  if (OsSettingsTarget("selkhar.ini", path, sizeof path)) files.iniWrite = path;
  return files;
}

std::string ParentFolder(const std::string& path) {
  size_t slash = path.rfind('/');
  // "config.dat" gives ".", "/config.dat" gives "/" and "/a/b/config.dat" gives "/a/b". The root
  // needs its own case because substr(0, 0) would be empty.
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

int Fail(const std::string& message) {
  fprintf(stderr, "selkhar-setup: %s\n", message.c_str());
  return 2;
}

}  // namespace

// Parses the options, picks the files, then either prints them and stops or builds both records in
// memory and writes them. Values are layered: defaults, then the existing files if they are the
// starting point, then the --from text, then each --set in command-line order. Every setting is
// applied before the first write, so a bad name or value leaves both files untouched.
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
  // 'k' is missing from the short options, so --keys has no one-letter form. --keys and --help
  // return at once, leaving later arguments unparsed.
  while ((c = getopt_long(argc, argv, "pf:s:dh", kOptions, nullptr)) != -1) {
    switch (c) {
      case 'p': print = true; break;
      // optarg points into argv, so it stays valid after the loop. A repeated --from keeps the
      // last one.
      case 'f': from = optarg; break;
      case 's': sets.push_back(optarg); break;
      case 'd': defaults = true; break;
      case 'k': fputs(ListBindableKeys().c_str(), stdout); return 0;
      case 'h': fputs(kUsage, stdout); return 0;
      default: fputs("Try 'selkhar-setup --help'.\n", stderr); return 2;
    }
  }
  // optind is now the index of the first argument that is not an option.
  if (argc - optind > 1) return Fail("one settings file at most (try --help)");
  if (print && (from || !sets.empty() || defaults)) return Fail("--print writes nothing; use it alone");
  SettingsFiles files = ChooseSettingsFiles(optind < argc ? argv[optind] : nullptr);
  // Points into files.read, which must not change while path is in use.
  const char* path = files.read.c_str();

  if (print) {
    if (files.read.empty())
      return Fail("no config.dat to print; tried:" + files.tried + "\nRun selkhar-setup to write one.");
    SettingsBlock s;
    if (!ReadBlock(path, s)) return Fail(std::string("cannot read ") + path);
    // Written as a '#' comment so the output can be fed back through --from.
    printf("# read from %s\n", path);
    fputs(FormatSettings(s).c_str(), stdout);
    IniSettingsRecord ini = DefaultIniSettings();
    if (!files.iniRead.empty() && ReadIniFile(files.iniRead, ini))
      printf("\n# read from %s\n", files.iniRead.c_str());
    else
      printf("\n# no selkhar.ini: the defaults the game uses\n");
    fputs(FormatIniSettings(ini).c_str(), stdout);
    return 0;
  }

  SettingsBlock s = DefaultSettings();
  IniSettingsRecord ini = DefaultIniSettings();
  const bool iniExists = !files.iniRead.empty();
  // Only --set without --from or --defaults starts from the existing files. A run with no options
  // therefore resets config.dat to the defaults.
  if (!defaults && !from && !sets.empty()) {  // keep what is there
    if (path[0]) ReadBlock(path, s);
    if (iniExists) ReadIniFile(files.iniRead, ini);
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
  if (files.write.empty()) return Fail("no folder to write config.dat in (HOME is not set); name a FILE");
  const char* target = files.write.c_str();
  // Folders are made only for a path the lookup chose. For a named FILE the folder must already
  // exist, or WriteBlock fails.
  if (files.chosen && !OsMakeFolders(ParentFolder(files.write).c_str()))
    return Fail("cannot make the folder " + ParentFolder(files.write));
  if (!WriteBlock(target, s)) return Fail(std::string("cannot write ") + target);
  if (files.chosen) printf("wrote %s\n", target);
  // Only --set of config.dat settings alone leaves an existing selkhar.ini as it is.
  if (touchedIni || from || sets.empty() || !iniExists) {
    if (files.iniWrite.empty()) return Fail("no folder to write selkhar.ini in; name a FILE");
    if (files.chosen && !OsMakeFolders(ParentFolder(files.iniWrite).c_str()))
      return Fail("cannot make the folder " + ParentFolder(files.iniWrite));
    if (!WriteIniFile(files.iniWrite, ini)) return Fail("cannot write " + files.iniWrite);
    if (files.chosen) printf("wrote %s\n", files.iniWrite.c_str());
  }
  return 0;
}
