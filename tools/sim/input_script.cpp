/*
 * Turns the text of an input script into a frame-ordered event list, then plays that list into the
 * headless os a frame at a time. The caller keeps the position between calls, passing each
 * returned index back in.
 */
#include "tools/sim/input_script.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "platform/os.h"

bool ParseInputScript(const std::string& text, const std::string& fileName,
                      std::vector<InputEvent>* events, std::string* error) {
  events->clear();
  std::istringstream in(text);
  std::string line;
  int lineNumber = 0;
  auto fail = [&](const std::string& why) {
    *error = fileName + ":" + std::to_string(lineNumber) + ": " + why;
    return false;
  };
  while (std::getline(in, line)) {
    lineNumber++;
    // getline strips only the newline, so a file with CRLF endings would otherwise leave a '\r' on
    // the last word.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> w = LineWords(line);
    if (w.empty()) continue;
    InputEvent e;
    std::string why;
    // On failure the events of the earlier lines stay in the list, unsorted.
    if (!ParseInputEvent(w, &e, &why)) return fail(why);
    events->push_back(e);
  }
  // ApplyInputEvents stops at the first later frame, so an unsorted list would delay or lose
  // events.
  std::stable_sort(events->begin(), events->end(),
                   [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
  return true;
}

bool ReadInputScript(const std::string& path, std::vector<InputEvent>* events,
                     std::string* error) {
  std::string text;
  if (!ReadEventFileText(path, &text)) {
    *error = "cannot open input script '" + path + "'";
    return false;
  }
  return ParseInputScript(text, path, events, error);
}

size_t ApplyInputEvents(const std::vector<InputEvent>& events, size_t next, int frame) {
  // Events of frames already passed (none, as the list is ordered) are skipped too.
  while (next < events.size() && events[next].frame <= frame) {
    const InputEvent& e = events[next++];
    // With frames 3, 5, 5, 9 and next 0, a call for frame 5 drops the first, applies two and
    // returns 3.
    if (e.frame < frame) continue;
    switch (e.kind) {
      case InputKeyDown: OsHeadlessSetKey(e.key, true); break;
      case InputKeyUp: OsHeadlessSetKey(e.key, false); break;
      case InputMove: OsHeadlessMoveCursor(e.dx, e.dy); break;
      // Pad events reuse the key field for the axis or button, and dx for the axis value.
      case InputPadAxis: OsHeadlessSetPadAxis(e.key, e.dx); break;
      case InputPadDown: OsHeadlessSetPadButton(e.key, true); break;
      case InputPadUp: OsHeadlessSetPadButton(e.key, false); break;
    }
  }
  return next;
}
