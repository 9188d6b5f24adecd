// Folders: the data folder of a staged or installed game, the player's own
// settings and data folders, and which settings file is read and written.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/os.h"

namespace {

// Backs the pointer OsUserFolder hands out, so that pointer holds only until the next
// OsSetUserFolder.
std::string g_userFolder;

// All or nothing: a path is never cut short. The terminator counts, so "abc" needs outSize 4; with
// 3 the caller gets an empty string and false. With outSize 0 or less, out is not touched.
bool Put(const std::string& s, char* out, int outSize) {
  if (outSize <= 0) return false;
  if (static_cast<int>(s.size()) >= outSize) {
    out[0] = '\0';
    return false;
  }
  std::memcpy(out, s.c_str(), s.size() + 1);
  return true;
}

// Adds one line to the caller's trail. A null or full trail drops the entry without disturbing the
// search, and long texts are cut to fit, since the trail only reports.
void Note(OsPathTrail* t, const std::string& path, const char* why) {
  if (!t || t->count >= OsTrailSize) return;
  std::snprintf(t->path[t->count], sizeof t->path[0], "%s", path.c_str());
  std::snprintf(t->note[t->count], sizeof t->note[0], "%s", why ? why : "");
  t->count++;
}

// stat follows links, so a link to a folder counts as a folder.
bool IsDir(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsFile(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// An XDG base folder: the variable when it is an absolute path, else
// <home>/<fallback>.
bool BaseDir(const char* variable, const char* fallback, std::string* out) {
  const char* v = std::getenv(variable);
  if (v && v[0] == '/') {
    *out = v;
    return true;
  }
  const char* home = std::getenv("HOME");
  // Without a usable HOME the password database is asked. A relative path is refused there too,
  // because it would change meaning with the working directory.
  if (!home || home[0] != '/') {
    passwd* pw = getpwuid(getuid());
    home = pw && pw->pw_dir && pw->pw_dir[0] == '/' ? pw->pw_dir : nullptr;
  }
  if (!home) return false;
  *out = std::string(home) + "/" + fallback;
  return true;
}

// An empty dir gives the bare name, and a dir already ending in a slash gets no second one: "/"
// and "data" make "/data".
std::string Join(const char* dir, const char* name) {
  std::string d(dir ? dir : "");
  if (!d.empty() && d.back() != '/') d += '/';
  return d + name;
}

// Works on the text alone: "/usr/bin" gives "/usr", "/bin" gives "/", and "bin" gives ".".
std::string ParentOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Compares device and inode, so two spellings of one folder, or a link to it, match. A folder that
// cannot be looked up matches nothing.
bool SameFolder(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

}  // namespace

bool OsExecutableDir(char* out, int outSize) {
  char buf[4096];
  // readlink writes no terminator, so one byte is held back for it.
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return Put(".", out, outSize);
  buf[n] = '\0';
  return Put(ParentOf(buf), out, outSize);
}

bool OsUserConfigDir(char* out, int outSize) {
  std::string base;
  // Without a base folder this returns false and leaves out unwritten, so callers must test the
  // result, as OsFindSettingsFile does before it blanks its buffer.
  if (!BaseDir("XDG_CONFIG_HOME", ".config", &base)) base.clear();
  return !base.empty() && Put(base + "/selkhar", out, outSize);
}

bool OsUserDataDir(char* out, int outSize) {
  std::string base;
  if (!BaseDir("XDG_DATA_HOME", ".local/share", &base)) base.clear();
  return !base.empty() && Put(base + "/selkhar", out, outSize);
}

bool OsUserCacheDir(char* out, int outSize) {
  std::string base;
  if (!BaseDir("XDG_CACHE_HOME", ".cache", &base)) base.clear();
  return !base.empty() && Put(base + "/selkhar", out, outSize);
}

// For an exeDir of "/opt/game/bin" this gives "/opt/game/share/selkhar". The folder need not
// exist.
bool OsInstallDataDir(const char* exeDir, char* out, int outSize) {
  // The parent by name, not "..": a bin/ reached through a link still finds
  // its own share/ (the executable's folder has its links followed already).
  std::string parent = ParentOf(exeDir ? exeDir : ".");
  return Put(Join(parent.c_str(), "share/selkhar"), out, outSize);
}

bool OsIsInstallFolder(const char* folder, const char* exeDir) {
  char install[OsPathSize];
  return OsInstallDataDir(exeDir, install, sizeof install) && SameFolder(folder, install);
}

// The first candidate holding a "data" folder wins: working directory, then install, then the
// executable's folder. What comes back is the folder that contains "data", not "data" itself.
OsDataFolderKind OsPickDataFolder(const char* cwd, const char* exeDir, char* out, int outSize,
                                  OsPathTrail* tried) {
  if (tried) tried->count = 0;
  char install[OsPathSize];
  // The result can be ignored: a path that does not fit leaves install empty, and the loop skips
  // empty candidates.
  OsInstallDataDir(exeDir, install, sizeof install);
  struct Candidate {
    const char* folder;
    OsDataFolderKind kind;
  } candidates[] = {{cwd, OS_DATA_WORKING_DIR}, {install, OS_DATA_INSTALL}, {exeDir, OS_DATA_EXE_DIR}};
  for (const Candidate& c : candidates) {
    if (!c.folder || !c.folder[0]) continue;
    // The address test lets the working directory itself through. Later candidates are skipped
    // only when spelled the same, which keeps the trail free of repeats.
    if (&c != candidates && std::strcmp(c.folder, cwd ? cwd : "") == 0) continue;  // looked at already
    std::string data = Join(c.folder, "data");
    if (IsDir(data)) {
      if (Put(c.folder, out, outSize)) return c.kind;
      Note(tried, c.folder, "the path is too long");
      continue;
    }
    Note(tried, data, IsDir(c.folder) ? "no data folder there" : "no such folder");
  }
  Put("", out, outSize);
  return OS_DATA_NONE;
}

OsDataFolderKind OsFindDataFolder(char* out, int outSize, OsPathTrail* tried) {
  char cwd[OsPathSize], exe[OsPathSize];
  // A failed lookup becomes an empty string, which OsPickDataFolder passes over.
  if (!OsGetCurrentDirectory(cwd, sizeof cwd)) cwd[0] = '\0';
  if (!OsExecutableDir(exe, sizeof exe)) exe[0] = '\0';
  return OsPickDataFolder(cwd, exe, out, outSize, tried);
}

bool OsPickSettingsFile(const char* name, const char* userDir, const char* dataFolder, char* out,
                        int outSize, OsPathTrail* tried) {
  if (tried) tried->count = 0;
  // The player's own file is looked for first, so it hides one of the same name in the data
  // folder.
  for (const char* folder : {userDir, dataFolder}) {
    if (!folder || !folder[0]) continue;
    std::string path = Join(folder, name);
    if (IsFile(path) && Put(path, out, outSize)) return true;
    Note(tried, path, "not found");
  }
  Put("", out, outSize);
  return false;
}

// Keeps writing to the file that is being read where possible, else turns to the player's folder.
// Since OsPickSettingsFile looks there first, the new copy is the one read next time.
bool OsPickSettingsTarget(const char* name, const char* userDir, const char* dataFolder,
                          bool dataFolderIsInstall, char* out, int outSize) {
  char found[OsPathSize];
  if (OsPickSettingsFile(name, userDir, dataFolder, found, sizeof found, nullptr)) {
    std::string f = found;
    // No write test here, as the fallback at the end would name this same path.
    if (userDir && userDir[0] && f == Join(userDir, name)) return Put(f, out, outSize);
    // Written beside itself and renamed over, so its folder must take a new file.
    if (!dataFolderIsInstall && access(f.c_str(), W_OK) == 0 && access(ParentOf(f).c_str(), W_OK) == 0)
      return Put(f, out, outSize);
  }
  if (!userDir || !userDir[0]) {
    Put("", out, outSize);
    return false;
  }
  return Put(Join(userDir, name), out, outSize);
}

bool OsFindSettingsFile(const char* name, char* out, int outSize, OsPathTrail* tried) {
  char data[OsPathSize], user[OsPathSize];
  if (!OsFindDataFolder(data, sizeof data, nullptr)) data[0] = '\0';
  if (!OsUserConfigDir(user, sizeof user)) user[0] = '\0';
  return OsPickSettingsFile(name, user, data, out, outSize, tried);
}

bool OsSettingsTarget(const char* name, char* out, int outSize) {
  char data[OsPathSize], user[OsPathSize], exe[OsPathSize];
  if (!OsFindDataFolder(data, sizeof data, nullptr)) data[0] = '\0';
  if (!OsUserConfigDir(user, sizeof user)) user[0] = '\0';
  if (!OsExecutableDir(exe, sizeof exe)) exe[0] = '\0';
  // Tested by identity, not by how the folder was found: a game started from inside the install
  // folder must not write its settings there.
  bool install = data[0] && OsIsInstallFolder(data, exe);
  return OsPickSettingsTarget(name, user, data, install, out, outSize);
}

// Makes each leading part in turn: "/a/b" makes "/a", then "/a/b". Starting at 1 steps over the
// leading slash, which would otherwise give an empty part.
bool OsMakeFolders(const char* path) {
  std::string p(path ? path : "");
  if (p.empty()) return false;
  for (size_t i = 1; i <= p.size(); i++) {
    if (i < p.size() && p[i] != '/') continue;
    std::string part = p.substr(0, i);
    // EEXIST is also what a plain file of that name gives, so the closing IsDir settles whether a
    // folder is really there.
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return IsDir(p);
}

bool OsSetCurrentDirectory(const char* path) { return path && chdir(path) == 0; }

void OsSetUserFolder(const char* path) { g_userFolder = path ? path : ""; }
const char* OsUserFolder() { return g_userFolder.c_str(); }
