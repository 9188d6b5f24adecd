// Scripted input for headless runs: which keys go down or up and how far the
// mouse moves before a given frame.
#pragma once
#include <string>
#include <vector>

#include "app/replay_events.h"

// One event a line (the lines of app/replay_events.h).  Blank lines and text
// after '#' are ignored.  The events come back ordered by frame, lines of one
// frame in file order.  False with `error` naming the line ("FILE:LINE: ...").
bool ParseInputScript(const std::string& text, const std::string& fileName,
                      std::vector<InputEvent>* events, std::string* error);
bool ReadInputScript(const std::string& path, std::vector<InputEvent>* events,
                     std::string* error);

// Applies the events of `frame` to the headless os, starting at `next`
// (the index of the first event not yet applied); returns the new `next`.
size_t ApplyInputEvents(const std::vector<InputEvent>& events, size_t next, int frame);
