// Recording a mission into a replay file and playing one back through the
// real frame loop.  A recorded or replayed mission starts the same way: from
// the generator as the briefing left it, with nothing held and no screen
// message left over, so that a replay played anywhere (the game, the sim)
// sees the frames the recording saw.  Only these leftovers of earlier play
// make a recorded mission differ from one played without recording.
#pragma once
#include <string>

#include "app/replay_file.h"

// Called by the frame: right after the keyboard snapshot, and once the
// frame's logic is done (before it is drawn).
void ReplayFrameInput();
void ReplayFrameDone();

// ---- recording ----
// Opens FILE for writing; the next mission started from its briefing is
// written there from its first frame until it leaves the mission.  False
// with `error` when the file cannot be written.  A tool that drives the game
// through RunFrame (the sim, an autopilot) records the same way: brief the
// mission (app/launch.h), release the left button on the briefing, play.
bool StartRecording(const char* path, std::string* error);
// The end of the program: a mission still being recorded gets its end line.
void FinishRecording();

// ---- playing back ----
// The replay's settings in place of config.dat's.  The game keeps its own
// window mode and sound switch, which change nothing in play.
void UseReplaySettings(const Replay& replay, bool keepWindowAndSound);
// Loads the replay's mission as its briefing click would and feeds the
// replay's input to the frames from here on.  False when the mission could
// not be loaded (the game has said why).
bool StartPlayback(const Replay& replay);
// Stops after this frame, as Escape does in the game.
void StopPlaybackAfterThisFrame();
bool PlaybackRunning();

struct PlaybackOutcome {
  bool matches;            // every check so far agreed
  int firstMismatchFrame;  // -1 = none
  int frames;              // frames played
  bool complete;           // reached the replay's end
};
PlaybackOutcome PlaybackResult();

// The mission's result as the end line gives it: MissionResult after the
// last frame played in the mission (leaving with Escape loads the list's demo,
// which clears it).  Call once at the end of every frame of the mission.
int TrackMissionResult(int last);

// The state a recorded or replayed mission starts from (see above): before
// its load, the character slots and the AI's tables beside them are cleared
// of what earlier missions left in them (a new character keeps the old
// one's weapon kick, the AI remembers where a slot's last occupant stood);
// after it, the keys and the screen messages.
void ClearMissionLeftovers();
void StartReplayedMission();
