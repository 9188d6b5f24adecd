// Where a staged or installed game finds its data folder, which settings
// file it reads and which one selkhar-setup writes, and the player's folders.
#include <gtest/gtest.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>

#include "platform/os.h"

namespace {

// A read-only file stops everyone but root, and the suites may run as root:
// the cases run as an ordinary user then (nobody), in a child process.
constexpr uid_t kOrdinaryUser = 65534;
// Travels back through the pipe as plain text, so the test tells it from a real answer by
// comparing the contents.
constexpr const char* kCannotDrop = "cannot become an ordinary user";

// Runs fn directly unless the process is root. As root it forks, drops to the ordinary user in the
// child, and sends fn's string back through a pipe. A gtest failure raised inside that child would
// be lost with it, so fn has to report through its return value.
std::string AsOrdinaryUser(const std::function<std::string()>& fn) {
  if (geteuid() != 0) return fn();
  int fds[2];
  if (pipe(fds) != 0) return "pipe failed";
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    // The user ID goes last, because once it is given up the process may no longer change its
    // groups. The && chain runs fn only when all three calls succeeded.
    std::string r = setgroups(0, nullptr) == 0 && setgid(kOrdinaryUser) == 0 && setuid(kOrdinaryUser) == 0
                        ? fn()
                        : kCannotDrop;
    ssize_t written = write(fds[1], r.data(), r.size());
    // Returning here would let the child run the rest of the tests as a second copy. _exit also
    // skips the exit handlers and stdio buffers copied from the parent.
    _exit(written == static_cast<ssize_t>(r.size()) ? 0 : 1);
  }
  // While the parent still holds a write end, the read loop below would never see the end of the
  // pipe.
  close(fds[1]);
  std::string r;
  char buf[512];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) r.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  // The child is waited for only after the pipe is drained: waiting first could hang on a child
  // blocked by a full pipe.
  waitpid(pid, &status, 0);
  return r;
}

// A temporary folder for one test or case, removed with its contents when it goes out of scope.
// When root runs the suite, the folder is handed to the ordinary user, since mkdtemp makes it open
// to its owner only.
struct Scratch {
  std::string path;
  Scratch() {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/selkhar-lookup-XXXXXX";
    path = mkdtemp(tmpl) ? tmpl : "/tmp";
    if (geteuid() == 0) {
      EXPECT_EQ(chown(path.c_str(), kOrdinaryUser, kOrdinaryUser), 0);
    }
  }
  // Write permission comes back first: a case may leave a folder at 0555, and an ordinary user
  // cannot delete entries from such a folder.
  ~Scratch() { EXPECT_EQ(std::system(("chmod -R u+w '" + path + "'; rm -rf '" + path + "'").c_str()), 0); }
};

// Makes an empty file, and empties one already there. That is enough here, as the tests check
// which path is picked and not what the file holds.
void Touch(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f) std::fclose(f);
}

// The path below the scratch folder, or "-" for none.
std::string Short(const std::string& base, const char* path) {
  std::string p = path;
  if (p.empty()) return "-";
  // Comparing with the slash included keeps a sibling such as /tmp/ab from counting as below
  // /tmp/a. With base /tmp/a, /tmp/a/user/config.dat becomes user/config.dat; a path outside the
  // base comes back whole.
  return p.compare(0, base.size() + 1, base + "/") == 0 ? p.substr(base.size() + 1) : p;
}

// Each case builds its own user and game folders, then joins the file picked for reading and the
// one picked for writing into a single string. The install flag alone moves the write target to
// the player's folder, even where the game's file is writable.
TEST(SettingsLookup, ReadsThePlayersFileFirstAndWritesWhereItMay) {
  // The state of config.dat in the game folder. With ReadOnlyFolder the file itself stays writable
  // and only the folder around it refuses changes.
  enum DataFile { Absent, Present, ReadOnlyFile, ReadOnlyFolder };
  struct Case {
    const char* what;
    bool perUser;
    DataFile data;
    bool install;
    const char* expected;  // "read=... write=..."
  } cases[] = {
      {"both there", true, Present, false, "read=user/config.dat write=user/config.dat"},
      {"only the player's", true, Absent, false, "read=user/config.dat write=user/config.dat"},
      {"only the staged tree's", false, Present, false, "read=game/config.dat write=game/config.dat"},
      {"staged file read-only", false, ReadOnlyFile, false, "read=game/config.dat write=user/config.dat"},
      {"staged folder read-only", false, ReadOnlyFolder, false,
       "read=game/config.dat write=user/config.dat"},
      {"neither", false, Absent, false, "read=- write=user/config.dat"},
      {"an install's, writable", false, Present, true, "read=game/config.dat write=user/config.dat"},
      {"the player's beside an install's", true, Present, true,
       "read=user/config.dat write=user/config.dat"},
  };
  for (const Case& c : cases) {
    Scratch s;
    // The folders are made inside the lambda so that the ordinary user owns them; made by root,
    // they would be read-only to that user from the start.
    std::string got = AsOrdinaryUser([&] {
      std::string user = s.path + "/user", game = s.path + "/game";
      mkdir(game.c_str(), 0755);
      mkdir((game + "/data").c_str(), 0755);
      // Without perUser the user folder is not even created, yet user/config.dat can still be the
      // expected write target.
      if (c.perUser) {
        mkdir(user.c_str(), 0700);
        Touch(user + "/config.dat");
      }
      if (c.data != Absent) Touch(game + "/config.dat");
      // Permissions are taken away only after the files exist, since Touch could not create
      // anything in a 0555 folder.
      if (c.data == ReadOnlyFile) chmod((game + "/config.dat").c_str(), 0444);
      if (c.data == ReadOnlyFolder) chmod(game.c_str(), 0555);
      char read[OsPathSize], write[OsPathSize];
      OsPathTrail tried;
      if (!OsPickSettingsFile("config.dat", user.c_str(), game.c_str(), read, sizeof read, &tried))
        read[0] = '\0';
      // "no target" matches none of the expected strings, so a refusal here shows up as a failed
      // case.
      if (!OsPickSettingsTarget("config.dat", user.c_str(), game.c_str(), c.install, write, sizeof write))
        return std::string("no target");
      return "read=" + Short(s.path, read) + " write=" + Short(s.path, write);
    });
    // A root without the right to change user (some containers) cannot
    // see a read-only file as the player does.
    if (got == kCannotDrop) GTEST_SKIP() << "root here cannot become an ordinary user";
    EXPECT_EQ(got, c.expected) << c.what;
  }
}

TEST(SettingsLookup, AMissingFileNamesBothPathsAndNoHomeLeavesNoTarget) {
  Scratch s;
  std::string game = s.path + "/game";
  char out[OsPathSize];
  OsPathTrail tried;
  EXPECT_FALSE(OsPickSettingsFile("selkhar.ini", "/nonexistent/selkhar", game.c_str(), out, sizeof out, &tried));
  // Fatal, because the next checks read both entries. The player's path must come before the
  // game's.
  ASSERT_EQ(tried.count, 2);
  EXPECT_STREQ(tried.path[0], "/nonexistent/selkhar/selkhar.ini");
  EXPECT_EQ(tried.path[1], game + "/selkhar.ini");
  // No player's folder (no home): nothing the tool may write.
  EXPECT_FALSE(OsPickSettingsTarget("config.dat", "", game.c_str(), false, out, sizeof out));
  // A folder of that name is not a settings file.
  mkdir((s.path + "/user").c_str(), 0755);
  // The game folder was never created in this test, so this folder named config.dat is the only
  // thing the lookup could wrongly accept.
  mkdir((s.path + "/user/config.dat").c_str(), 0755);
  EXPECT_FALSE(OsPickSettingsFile("config.dat", (s.path + "/user").c_str(), game.c_str(), out, sizeof out,
                                  &tried));
}

TEST(DataFolderLookup, WorkingDirectoryThenInstallThenExecutableFolder) {
  Scratch s;
  const std::string b = s.path;
  // Parents are listed before their children, because mkdir makes one level at a time.
  for (const char* dir : {"/cwd", "/cwd/data", "/bare", "/prefix", "/prefix/bin", "/prefix/share",
                          "/prefix/share/selkhar", "/prefix/share/selkhar/data", "/stage", "/stage/data",
                          "/stage/bin", "/lonely", "/lonely/bin"})
    mkdir((b + dir).c_str(), 0755);
  Touch(b + "/lonely/data");  // a file called data is no data folder
  // The folder column names the folder that holds data, not data itself. From /bare with the
  // executable in /prefix/bin, bare/data is missing, so the executable's parent plus share/selkhar
  // is tried and gives prefix/share/selkhar.
  struct Case {
    const char* cwd;
    const char* exe;
    OsDataFolderKind kind;
    const char* folder;
  } cases[] = {
      {"/cwd", "/prefix/bin", OS_DATA_WORKING_DIR, "cwd"},
      {"/bare", "/prefix/bin", OS_DATA_INSTALL, "prefix/share/selkhar"},
      {"/bare", "/stage", OS_DATA_EXE_DIR, "stage"},
      {"/bare", "/stage/bin", OS_DATA_NONE, "-"},  // no stage/share/selkhar
      {"/lonely", "/lonely", OS_DATA_NONE, "-"},
  };
  for (const Case& c : cases) {
    char out[OsPathSize];
    OsPathTrail tried;
    OsDataFolderKind kind =
        OsPickDataFolder((b + c.cwd).c_str(), (b + c.exe).c_str(), out, sizeof out, &tried);
    EXPECT_EQ(kind, c.kind) << c.cwd << " " << c.exe;
    // For OS_DATA_NONE the output must be an empty path, which Short turns into "-".
    EXPECT_EQ(Short(b, out), c.folder) << c.cwd << " " << c.exe;
  }
  // When nothing does, every folder is named once, in the order looked at.
  char out[OsPathSize];
  OsPathTrail tried;
  ASSERT_EQ(OsPickDataFolder((b + "/bare").c_str(), (b + "/stage/bin").c_str(), out, sizeof out, &tried),
            OS_DATA_NONE);
  ASSERT_EQ(tried.count, 3);
  EXPECT_EQ(Short(b, tried.path[0]), "bare/data");
  EXPECT_EQ(Short(b, tried.path[1]), "stage/share/selkhar/data");
  EXPECT_EQ(Short(b, tried.path[2]), "stage/bin/data");
  EXPECT_STREQ(tried.note[1], "no such folder");
  ASSERT_EQ(OsPickDataFolder((b + "/lonely").c_str(), (b + "/lonely").c_str(), out, sizeof out, &tried),
            OS_DATA_NONE);
  EXPECT_EQ(tried.count, 2);  // the working directory is the executable's folder
  // The install's folder, however it is reached, is the install.
  EXPECT_TRUE(OsIsInstallFolder((b + "/prefix/share/selkhar").c_str(), (b + "/prefix/bin").c_str()));
  // The same folder spelled through "..", so comparing the two paths as text would not be enough.
  EXPECT_TRUE(OsIsInstallFolder((b + "/prefix/bin/../share/selkhar").c_str(), (b + "/prefix/bin").c_str()));
  EXPECT_FALSE(OsIsInstallFolder((b + "/stage").c_str(), (b + "/stage").c_str()));
}

TEST(PlayerFolders, FollowTheXdgVariablesElseTheHomeFolder) {
  // The environment belongs to the whole process, so the old values are put back for later tests.
  // The set flag keeps a variable that was unset apart from one that was set but empty.
  struct Saved {
    const char* name;
    std::string value;
    bool set;
  } saved[] = {{"HOME", "", false}, {"XDG_CONFIG_HOME", "", false}, {"XDG_DATA_HOME", "", false}};
  for (Saved& v : saved)
    if (const char* e = std::getenv(v.name)) {
      // Copied into a string, because the setenv calls below may invalidate the pointer getenv
      // gave.
      v.value = e;
      v.set = true;
    }
  struct Case {
    const char* home;
    const char* config;  // nullptr: unset
    const char* data;
    const char* expectConfig;
    const char* expectData;
  } cases[] = {
      {"/h", nullptr, nullptr, "/h/.config/selkhar", "/h/.local/share/selkhar"},
      {"/h", "/c", "/d", "/c/selkhar", "/d/selkhar"},
      {"/h", "", "", "/h/.config/selkhar", "/h/.local/share/selkhar"},
      {"/h", "relative", "rel/d", "/h/.config/selkhar", "/h/.local/share/selkhar"},  // must be absolute
  };
  for (const Case& c : cases) {
    setenv("HOME", c.home, 1);
    // A nullptr unsets the variable while "" sets it to empty; these are separate cases, though
    // both must fall back to the home folder.
    for (auto [name, value] : {std::pair{"XDG_CONFIG_HOME", c.config}, std::pair{"XDG_DATA_HOME", c.data}}) {
      if (value)
        setenv(name, value, 1);
      else
        unsetenv(name);
    }
    char config[OsPathSize], data[OsPathSize];
    ASSERT_TRUE(OsUserConfigDir(config, sizeof config));
    ASSERT_TRUE(OsUserDataDir(data, sizeof data));
    EXPECT_STREQ(config, c.expectConfig);
    EXPECT_STREQ(data, c.expectData);
  }
  for (const Saved& v : saved) {
    if (v.set)
      setenv(v.name, v.value.c_str(), 1);
    else
      unsetenv(v.name);
  }
}

// The name nonesuch.dll must be looked for as libnonesuch.so, first beside the executable, then in
// lib/selkhar under the parent of the executable's folder.
TEST(SoundLibraryLookup, NamesBothPlacesWithTheLoadersReason) {
  char exe[OsPathSize];
  ASSERT_TRUE(OsExecutableDir(exe, sizeof exe));
  // Cutting at the last slash gives the parent: /opt/x/bin becomes /opt/x.
  std::string prefix = std::string(exe).substr(0, std::string(exe).rfind('/'));
  OsPathTrail tried;
  EXPECT_EQ(OsLoadLibraryNoting("nonesuch.dll", &tried), nullptr);
  ASSERT_EQ(tried.count, 2);
  EXPECT_EQ(std::string(tried.path[0]), std::string(exe) + "/libnonesuch.so");
  EXPECT_EQ(std::string(tried.path[1]), prefix + "/lib/selkhar/libnonesuch.so");
  EXPECT_NE(std::string(tried.note[0]).find("No such file"), std::string::npos) << tried.note[0];
  // Only a plain name: no other folder can hand the game a library.
  EXPECT_EQ(OsLoadLibraryNoting("../tonebox.dll", &tried), nullptr);
  // The trail held two paths from the call before, so 0 also shows that a refused name clears it.
  EXPECT_EQ(tried.count, 0);
}

}  // namespace
