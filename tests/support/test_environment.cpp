// Linked into every test executable: the environment the suites expect,
// whoever starts them (ctest, a debugger, a developer's shell).
#include <cstdlib>
#include <filesystem>
#include <string>

// Leaks are checked by the fuzzers, which drive every loader.  In the suites
// the check stays off: Mesa unloads its drivers before the report runs, so
// what they keep reads as leaks of unknown modules in every suite that renders.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {
// No suite needs to hear anything; a machine without a sound card must not
// slow or break them.
struct QuietAudio {
  QuietAudio() { setenv("SDL_AUDIODRIVER", "dummy", 0); }
} quietAudio;

// The player's own settings, add-ons and cache are never the developer's: every
// suite, and every program it starts, gets empty player's folders of its own.
struct OwnPlayerFolders {
  std::string base;
  OwnPlayerFolders() {
    char tmpl[] = "/tmp/selkhar-player-XXXXXX";
    if (!mkdtemp(tmpl)) return;
    base = tmpl;
    setenv("XDG_CONFIG_HOME", (base + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (base + "/data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (base + "/cache").c_str(), 1);
  }
  ~OwnPlayerFolders() {
    std::error_code ignored;
    if (!base.empty()) std::filesystem::remove_all(base, ignored);
  }
} ownPlayerFolders;
}  // namespace
