// Scripted input for headless runs: which keys go down or up and how far the
// mouse moves before a given frame.
#pragma once
#include <string>
#include <vector>

enum InputEventKind { InputKeyDown, InputKeyUp, InputMove, InputPadAxis, InputPadDown, InputPadUp };

struct InputEvent {
  int frame;  // applied before the frame with this number (0 = the first)
  InputEventKind kind;
  int key;  // virtual-key code (down, up); pad axis or button (pad events)
  int dx, dy;  // cursor movement in pixels (move); dx is the axis value (pad axis)
};

// The words after the frame of a pad event: "pad AXIS VALUE" (AXIS one of
// LEFTX LEFTY RIGHTX RIGHTY TRIGGERLEFT TRIGGERRIGHT, VALUE -32768..32767),
// "pad down BUTTON" or "pad up BUTTON" (A B X Y BACK START LEFTSHOULDER
// RIGHTSHOULDER DPUP DPDOWN DPLEFT DPRIGHT ...).  Fills the kind, key and
// value of `e`; false with `why` when the words are not one.
bool ParsePadEvent(const std::vector<std::string>& words, InputEvent* e, std::string* why);

// One event a line: "FRAME down KEY", "FRAME up KEY", "FRAME move DX DY",
// and the pad events above ("FRAME pad ...").
// Blank lines and text after '#' are ignored; key names are those of
// selkhar-setup.  The events come back ordered by frame, lines of one frame
// in file order.  False with `error` naming the line ("FILE:LINE: ...").
bool ParseInputScript(const std::string& text, const std::string& fileName,
                      std::vector<InputEvent>* events, std::string* error);
bool ReadInputScript(const std::string& path, std::vector<InputEvent>* events,
                     std::string* error);

// Applies the events of `frame` to the headless os, starting at `next`
// (the index of the first event not yet applied); returns the new `next`.
size_t ApplyInputEvents(const std::vector<InputEvent>& events, size_t next, int frame);
