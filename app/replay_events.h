// Input events as the headless runs and the replays write them, one a line:
// "FRAME down KEY", "FRAME up KEY", "FRAME move DX DY", and the pad's
// "FRAME pad AXIS VALUE" (AXIS one of LEFTX LEFTY RIGHTX RIGHTY TRIGGERLEFT
// TRIGGERRIGHT, VALUE -32768..32767), "FRAME pad down BUTTON" and "FRAME pad
// up BUTTON" (SDL's names: A B X Y BACK START LEFTSHOULDER RIGHTSHOULDER DPUP
// DPDOWN DPLEFT DPRIGHT).  Key names are those of selkhar-setup.  The sim's input scripts and the replay files read their
// event lines here, so both accept the same lines.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

enum InputEventKind { InputKeyDown, InputKeyUp, InputMove, InputPadAxis, InputPadDown, InputPadUp };

struct InputEvent {
  int frame;  // applied before the frame with this number (0 = the first)
  InputEventKind kind;
  int key;     // virtual-key code (down, up); the pad's axis or button (pad)
  int dx, dy;  // cursor movement in pixels (move); dx is the axis value (pad axis)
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

// The words of a pad event after the frame ("pad ..."): fills the kind, key
// and value of `event`; false with `why` when they are not one.
bool ParsePadEvent(const std::vector<std::string>& words, InputEvent* event, std::string* why);

// Writes the event as one line.  False when a key has no name.
bool WriteInputEvent(FILE* file, const InputEvent& event);
// The whole text of an event file (a replay, an input script), opened as a
// regular file only, so a FIFO or /dev/zero is refused rather than read for
// ever.  False when it does not open.
bool ReadEventFileText(const std::string& path, std::string* text);
