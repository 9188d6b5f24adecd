// Replay files: a mission's input as the frame loop saw it, with the state
// hash every 100 frames, as readable text:
//
//   selkhar-replay 1
//   mission 8                 (or: addon addon/mine.mif)
//   seed 1234567
//   variant 0
//   config 0057...            (the 47 bytes of config.dat, in hex)
//   0 down W
//   12 move 5 -2
//   check 100 3f2a9c10e4b7d251
//   end 1450 result 1 hash 3f2a9c10e4b7d251
//
// A check or the end names how many frames have run; an event line is
// applied before the frame with its number.  '#' starts a comment, except
// on the addon line, which is the file's name up to the end of the line.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/replay_events.h"
#include "core/config.h"

constexpr int ReplayCheckEvery = 100;

struct ReplayCheck {
  int frame;  // frames run when the hash was taken
  uint64_t hash;
};

struct Replay {
  int mission = -1;   // catalogue row 0..57, or -1 for an add-on
  std::string addon;  // the add-on's .mif file, relative to the game's folder
  int addonLine = 0;  // where the file names it, for the messages
  uint32_t seed = 0;  // the generator when the mission was loaded
  int variant = 0;    // 1 = the variant tables (selkhar-alt)
  uint8_t config[ConfigSize] = {};
  std::vector<InputEvent> events;  // in frame order
  std::vector<ReplayCheck> checks;
  int endFrames = 0;
  int endResult = 0;
  uint64_t endHash = 0;
};

// Reads a whole replay.  False with `error` naming the file and the line
// ("FILE:LINE: what is wrong"); nothing of a bad file is kept.
bool ParseReplay(const std::string& text, const std::string& fileName, Replay* replay,
                 std::string* error);
bool ReadReplayFile(const std::string& path, Replay* replay, std::string* error);

// The writer, line by line as a run goes, so that a tool that drives the
// game (or the game itself) can write a replay while it plays.
void WriteReplayHeader(FILE* file, const Replay& header);
// The events a frame saw; false when one of them has no key name.
bool WriteReplayFrame(FILE* file, const InputEvent* events, int count);
void WriteReplayCheck(FILE* file, int frames, uint64_t hash);
void WriteReplayEnd(FILE* file, int frames, int result, uint64_t hash);
