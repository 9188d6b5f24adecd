// The autopilot: plays a briefed mission as a person would, through the
// keys and the mouse alone, and can write what it did as a replay.
//
// It walks a route of waypoints: those of a route file when one is given,
// else places it takes from the mission itself (the objective's place, the
// case, the target, where the briefing's plan shows the enemies).  It turns
// at most 12 degrees a frame, reacts to an enemy no sooner than 8 frames
// after that enemy came into its view with a clear line of sight, aims with
// the mouse, fires in bursts, reloads, and takes weapons it walks over.
#pragma once
#include <string>

struct AutopilotOptions {
  int mission = 0;         // briefed catalogue row
  unsigned seed = 1;
  int maxFrames = 9000;    // five minutes of play
  std::string route;       // route file, "" = the mission's own places
  std::string record;      // replay file to write, "" = none
  bool verbose = false;    // a line for every change of goal and every fight
};

// Route files: one waypoint a line, "X Z" or "X Z level Y", '#' starts a
// comment; the autopilot walks them in order before it turns to the
// mission's own places.  "wait SECONDS" after a waypoint holds it there that
// long, looking round (a defence waiting for the attack).  "quiet" makes the
// way to a waypoint a stretch to slip past enemies to a better place to
// fight from: no fight is started on it with one looking elsewhere, unless
// an enemy wounds it first.
//
// Prints a JSON line: the result, frames, kills, the largest mouse move.
// 0 when the mission was won, 1 when not, 2 when it could not be played.
int RunAutopilot(const AutopilotOptions& options);
