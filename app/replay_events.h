// Input events as the headless runs and the replays write them, one a line:
// "FRAME down KEY", "FRAME up KEY", "FRAME move DX DY".  Key names are those
// of selkhar-setup.  The sim's input scripts and the replay files read their
// event lines here, so both accept the same lines.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

enum InputEventKind { InputKeyDown, InputKeyUp, InputMove };

struct InputEvent {
  int frame;  // applied before the frame with this number (0 = the first)
  InputEventKind kind;
  int key;     // virtual-key code (down, up)
  int dx, dy;  // cursor movement in pixels (move)
};

// Frame numbers and movements beyond these are typing slips, not input.
constexpr long long MaxInputFrame = 100000000;
constexpr long long MaxInputMove = 100000;

// A whole decimal number in [low, high]; false for anything else.
bool ParseWholeNumber(const char* text, long long low, long long high, long long* out);

// The words of a line before any '#'.
std::vector<std::string> LineWords(const std::string& line);

// Whether the line's second word names an event action.
bool IsInputEventAction(const std::string& word);
// Reads an event line already split into words (the frame first).  False
// with `why` saying what is wrong with it.
bool ParseInputEvent(const std::vector<std::string>& words, InputEvent* event, std::string* why);

// Writes the event as one line.  False when a key has no name.
bool WriteInputEvent(FILE* file, const InputEvent& event);
