// Linked into every test executable: the environment the suites expect,
// whoever starts them (ctest, a debugger, a developer's shell).
#include <cstdlib>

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
}  // namespace
