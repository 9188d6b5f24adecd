#include "tools/sim/input_script.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "data/key_names.h"
#include "platform/os.h"
#include "tools/sim/sim_options.h"

namespace {

// Screen movement beyond this in one event is a typing slip, not a mouse.
constexpr long long MaxMove = 100000;
constexpr long long MaxFrame = 100000000;

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line.substr(0, line.find('#')));
  std::string w;
  while (in >> w) words.push_back(w);
  return words;
}

}  // namespace

bool ParsePadEvent(const std::vector<std::string>& w, InputEvent* e, std::string* why) {
  if (w.empty() || w[0] != "pad") {
    *why = "not a pad event";
    return false;
  }
  if (w.size() == 3 && (w[1] == "down" || w[1] == "up")) {
    e->kind = w[1] == "down" ? InputPadDown : InputPadUp;
    e->key = OsPadButtonFromName(w[2].c_str());
    if (e->key < 0) {
      *why = "unknown pad button '" + w[2] + "' (A B X Y BACK START LEFTSHOULDER ...)";
      return false;
    }
    return true;
  }
  if (w.size() == 3) {
    e->kind = InputPadAxis;
    e->key = OsPadAxisFromName(w[1].c_str());
    if (e->key < 0) {
      *why = "unknown pad axis '" + w[1] + "' (LEFTX LEFTY RIGHTX RIGHTY TRIGGERLEFT TRIGGERRIGHT)";
      return false;
    }
    long long v = 0;
    if (!ParseSimNumber(w[2].c_str(), -32768, 32767, &v)) {
      *why = "pad axis value '" + w[2] + "' is not -32768..32767";
      return false;
    }
    e->dx = static_cast<int>(v);
    return true;
  }
  *why = "'pad' takes AXIS VALUE, down BUTTON or up BUTTON";
  return false;
}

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
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> w = Words(line);
    if (w.empty()) continue;
    long long frame = 0;
    if (!ParseSimNumber(w[0].c_str(), 0, MaxFrame, &frame))
      return fail("bad frame number '" + w[0] + "'");
    if (w.size() < 2) return fail("missing action after the frame (down, up, move or pad)");
    InputEvent e{static_cast<int>(frame), InputKeyDown, 0, 0, 0};
    if (w[1] == "down" || w[1] == "up") {
      e.kind = w[1] == "down" ? InputKeyDown : InputKeyUp;
      if (w.size() != 3) return fail("'" + w[1] + "' takes one key name");
      e.key = VirtualKeyFromName(w[2].c_str());
      if (e.key < 0) return fail("unknown key '" + w[2] + "' (see selkhar-setup --keys)");
    } else if (w[1] == "move") {
      e.kind = InputMove;
      if (w.size() != 4) return fail("'move' takes DX and DY");
      long long dx = 0, dy = 0;
      if (!ParseSimNumber(w[2].c_str(), -MaxMove, MaxMove, &dx) ||
          !ParseSimNumber(w[3].c_str(), -MaxMove, MaxMove, &dy))
        return fail("bad movement '" + w[2] + " " + w[3] + "'");
      e.dx = static_cast<int>(dx);
      e.dy = static_cast<int>(dy);
    } else if (w[1] == "pad") {
      std::string why;
      if (!ParsePadEvent(std::vector<std::string>(w.begin() + 1, w.end()), &e, &why))
        return fail(why);
    } else {
      return fail("unknown action '" + w[1] + "' (down, up, move or pad)");
    }
    events->push_back(e);
  }
  std::stable_sort(events->begin(), events->end(),
                   [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
  return true;
}

bool ReadInputScript(const std::string& path, std::vector<InputEvent>* events,
                     std::string* error) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    *error = "cannot open input script '" + path + "'";
    return false;
  }
  std::string text;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  std::fclose(f);
  return ParseInputScript(text, path, events, error);
}

size_t ApplyInputEvents(const std::vector<InputEvent>& events, size_t next, int frame) {
  // Events of frames already passed (none, as the list is ordered) are skipped too.
  while (next < events.size() && events[next].frame <= frame) {
    const InputEvent& e = events[next++];
    if (e.frame < frame) continue;
    switch (e.kind) {
      case InputKeyDown: OsHeadlessSetKey(e.key, true); break;
      case InputKeyUp: OsHeadlessSetKey(e.key, false); break;
      case InputMove: OsHeadlessMoveCursor(e.dx, e.dy); break;
      case InputPadAxis: OsHeadlessSetPadAxis(e.key, e.dx); break;
      case InputPadDown: OsHeadlessSetPadButton(e.key, true); break;
      case InputPadUp: OsHeadlessSetPadButton(e.key, false); break;
    }
  }
  return next;
}
