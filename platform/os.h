// The operating-system seam: window, input, clock, files, shared libraries,
// message boxes and directory search.  Two backends sit behind it: SDL2 for
// the real game and a headless twin for tests and tools (virtual clock,
// scripted input, message boxes recorded).
#pragma once
#include <cstdint>
#include <cstdio>

// ---- backend selection -------------------------------------------------------
// The SDL backend is the default.  OsUseHeadless switches to the twin; call it
// before anything else.
void OsUseHeadless();
bool OsIsHeadless();

// ---- window and events -------------------------------------------------------
// Creates the game window: resizable, at the largest whole multiple of
// 640 x 480 that fits in 90 % of the desktop's usable area (at least one), or
// desktop full screen.  Either way the 640 x 480 picture is scaled to fit
// (platform/present_rect.h).  Alt+Enter switches between the two while
// playing.  On failure returns false and fills `error` with a message that
// names what is missing (for example the display).
bool OsCreateWindow(const char* title, bool fullScreen, char* error, int errorSize);
void OsDestroyWindow();
void* OsWindowHandle();  // opaque, handed to the sound library

enum OsEvent { OS_EVENT_NONE = 0, OS_EVENT_OTHER = 1, OS_EVENT_CLOSE = 2 };
// Takes one waiting event off the queue and handles it; NONE when the queue is empty.
OsEvent OsPollEvent();
// Blocks until an event is waiting (used while another window is in front).
void OsWaitEvent();
// The game window has the input focus.
bool OsIsForeground();

// ---- input -------------------------------------------------------------------
// 256 bytes indexed by Windows virtual-key code, 0x80 = down.  Mouse buttons
// are keys 1 (left) and 2 (right).  Keys follow physical positions of a US
// keyboard, whatever the layout.  Every key and button event between two
// calls counts: a key pressed and released since the last call reads as down
// this once, so a short tap is one press.  Losing the focus releases all.
void OsGetKeyboardState(uint8_t keys[256]);
// The game's cursor, in 640 x 480 client coordinates.  Captured, mouse motion
// moves it and setting it moves it without turning anything; free, it follows
// the desktop pointer through the scaling, and setting it moves the pointer.
void OsGetCursorPos(int* x, int* y);
void OsSetCursorPos(int x, int y);
void OsShowCursor(bool show);
// Captured: the pointer is grabbed in relative mode (a mission with a player).
// Free: the desktop's own pointer, free to leave the window.  Losing the
// focus frees it until the window is back in front.
void OsSetPointerCaptured(bool captured);
bool OsPointerCaptured();

// ---- gamepad -------------------------------------------------------------------
// The first game controller connected (hot-plugged), in SDL's layout and names.
enum OsPadAxis {
  OS_PAD_LEFTX, OS_PAD_LEFTY, OS_PAD_RIGHTX, OS_PAD_RIGHTY,
  OS_PAD_TRIGGERLEFT, OS_PAD_TRIGGERRIGHT, OS_PAD_AXES
};
enum OsPadButton {
  OS_PAD_A, OS_PAD_B, OS_PAD_X, OS_PAD_Y, OS_PAD_BACK, OS_PAD_GUIDE, OS_PAD_START,
  OS_PAD_LEFTSTICK, OS_PAD_RIGHTSTICK, OS_PAD_LEFTSHOULDER, OS_PAD_RIGHTSHOULDER,
  OS_PAD_DPUP, OS_PAD_DPDOWN, OS_PAD_DPLEFT, OS_PAD_DPRIGHT, OS_PAD_BUTTONS
};
// A trigger past half-way counts as pulled.
constexpr int OsPadTriggerPulled = 16384;
struct OsPad {
  bool connected;
  int16_t axis[OS_PAD_AXES];     // sticks -32768..32767 (y down), triggers 0..32767
  uint8_t button[OS_PAD_BUTTONS];  // 0x80 = down, latched like the keyboard
  uint8_t trigger[2];            // left, right: 0x80 = pulled, latched
};
// The pad as of now, with presses since the last call latched.
void OsGetPad(OsPad* pad);
// "LEFTX" .. "TRIGGERRIGHT" and "A" .. "DPRIGHT" (any case); -1 when unknown.
int OsPadAxisFromName(const char* name);
int OsPadButtonFromName(const char* name);
const char* OsPadAxisName(int axis);  // null when out of range
const char* OsPadButtonName(int button);

// ---- time --------------------------------------------------------------------
uint32_t OsTimeMs();  // milliseconds, wraps like a 32-bit tick count
void OsSleep(uint32_t ms);
// Sleeps on an absolute deadline until just before OsTimeMs() reaches `ms`
// (returns at once when that is past), so that a short spin on OsTimeMs
// after it starts on time.  Never sleeps past `ms`; wakes at most 1 ms early:
// a fraction of a millisecond on the real os, exactly 1 ms on the headless
// twin, whose clock has no finer step.
void OsSleepUntil(uint32_t ms);
uint32_t OsTimeSeconds();  // wall-clock seconds, for seeding
// A real monotonic clock in microseconds on both backends, for measuring
// how long work takes; never for game logic.
uint64_t OsPerfMicros();
// Called once per turn of a busy-wait on OsTimeMs: a pause hint on the real
// os, one millisecond of virtual time on the headless twin.
void OsSpinPause();

// ---- message box ---------------------------------------------------------------
// Modal box with one OK button; the text also goes to stderr.  Returns 1 (OK).
int OsMessageBox(const char* caption, const char* text);

// ---- folders -------------------------------------------------------------------
// Where a staged or installed game keeps its files, and the player's own
// folders.  A lookup that can fail notes every path it tried, in order, so
// that the message can name them all.
constexpr int OsPathSize = 1024;
constexpr int OsTrailSize = 4;
struct OsPathTrail {
  int count;
  char path[OsTrailSize][OsPathSize];
  char note[OsTrailSize][200];  // why that path did not do, or empty
};

// The folder of the running executable (symbolic links followed).
bool OsExecutableDir(char* out, int outSize);
// $XDG_CONFIG_HOME/selkhar and $XDG_DATA_HOME/selkhar, by default
// ~/.config/selkhar and ~/.local/share/selkhar.  A variable that is not an
// absolute path is ignored, as the XDG rules say.  False when there is no
// home folder to fall back on.
bool OsUserConfigDir(char* out, int outSize);
bool OsUserDataDir(char* out, int outSize);
// $XDG_CACHE_HOME/selkhar, by default ~/.cache/selkhar: what can be made again.
bool OsUserCacheDir(char* out, int outSize);
// <exeDir>/../share/selkhar: where an installed game's data tree lives.
bool OsInstallDataDir(const char* exeDir, char* out, int outSize);
// `folder` is the install's own data folder (so nothing may write there).
bool OsIsInstallFolder(const char* folder, const char* exeDir);

// The data folder is the one that holds data/: the working directory, else
// the install's share/selkhar found from the executable, else the
// executable's own folder (a staged tree started from elsewhere).
enum OsDataFolderKind { OS_DATA_NONE = 0, OS_DATA_WORKING_DIR, OS_DATA_INSTALL, OS_DATA_EXE_DIR };
OsDataFolderKind OsPickDataFolder(const char* cwd, const char* exeDir, char* out, int outSize,
                                  OsPathTrail* tried);
OsDataFolderKind OsFindDataFolder(char* out, int outSize, OsPathTrail* tried);

// A settings file (config.dat, selkhar.ini): <userDir>/<name> when it exists,
// else <dataFolder>/<name>.  False when neither exists; `tried` names both.
bool OsPickSettingsFile(const char* name, const char* userDir, const char* dataFolder, char* out,
                        int outSize, OsPathTrail* tried);
// Where a tool writes that file: the one the lookup finds when it may be
// written (not inside the install, the file and its folder writable), else
// <userDir>/<name>.  False when that leaves no folder (no home).
bool OsPickSettingsTarget(const char* name, const char* userDir, const char* dataFolder,
                          bool dataFolderIsInstall, char* out, int outSize);
// The two above for this process: its data folder and the player's folder.
bool OsFindSettingsFile(const char* name, char* out, int outSize, OsPathTrail* tried);
bool OsSettingsTarget(const char* name, char* out, int outSize);

// Makes every missing folder of `path` (new ones private to the user).
bool OsMakeFolders(const char* path);
bool OsSetCurrentDirectory(const char* path);
// A second folder that relative paths are looked up in when the working
// directory does not hold them: the player's own data folder, so that an
// add-on there names its files as one in the game's addon/ does.  Empty (the
// default): none.  The add-on scan also lists <folder>/addon.
void OsSetUserFolder(const char* path);
const char* OsUserFolder();

// ---- shared libraries ----------------------------------------------------------
// "name.dll" is looked up as "libname.so" beside the executable, then in
// <exeDir>/../lib/selkhar (an installed game); `tried` (may be null) notes
// each path with the loader's reason when it failed.
void* OsLoadLibrary(const char* name);
void* OsLoadLibraryNoting(const char* name, OsPathTrail* tried);
void* OsGetProcAddress(void* library, const char* symbol);
void OsFreeLibrary(void* library);

// ---- files -------------------------------------------------------------------
// The one open of every loader (settings, maps, missions, add-ons, pictures,
// models, replays): reading only, `mode` "r" or "rb" (anything else opens
// nothing).  Accepts the game's Windows-style relative paths: backslashes
// become slashes and each path component is matched without regard to letter
// case when the exact name does not exist.  Opens regular files only: a
// folder, FIFO, device or socket is null like a missing file, and the open
// never waits.
FILE* OsOpenFile(const char* path, const char* mode);
// Resolves a path the same way into `out`; false when nothing matches (then
// `out` holds the path with slashes only).
bool OsResolvePath(const char* path, char* out, int outSize);
bool OsIsDirectory(const char* path);
// The working directory, without a trailing separator.
bool OsGetCurrentDirectory(char* out, int outSize);

// Directory search: every entry of `dir` (resolved as above) whose name ends
// with `suffix` without regard to case, "." and ".." excluded, in the order
// the system gives them.
struct OsDirSearch;
OsDirSearch* OsFindFirst(const char* dir, const char* suffix);
bool OsFindNext(OsDirSearch* search, char* name, int nameSize);
void OsFindClose(OsDirSearch* search);

// ---- headless twin controls ------------------------------------------------------
void OsHeadlessReset();                    // clock 0, no keys, cursor (0, 0), in front
void OsHeadlessAdvance(uint32_t ms);       // move the virtual clock
void OsHeadlessSetClock(uint32_t ms);
void OsHeadlessSetKey(int vk, bool down);  // an event: latched like a real key
// Pad events, down the same path a controller's take; the first connects the pad.
void OsHeadlessSetPadAxis(int axis, int value);
void OsHeadlessSetPadButton(int button, bool down);
void OsHeadlessSetPadConnected(bool connected);
void OsHeadlessLoseFocus();                 // releases every key, button and the grab
void OsHeadlessMoveCursor(int dx, int dy);  // like mouse motion
void OsHeadlessSetForeground(bool front);
void OsHeadlessPostClose();                 // queue a window-close event
void OsHeadlessPostEvent();                 // queue an ordinary event
int OsHeadlessMessageBoxCount();
const char* OsHeadlessMessageBoxCaption(int i);
const char* OsHeadlessMessageBoxText(int i);
void OsHeadlessSetQuiet(bool quiet);        // do not echo message boxes to stderr
uint32_t OsHeadlessSleptMs();               // total slept since reset
