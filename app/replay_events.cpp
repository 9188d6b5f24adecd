/*
 * Turns input-event lines into InputEvent records and back into text. A line goes through
 * LineWords, then ParseInputEvent, which reads the frame and the action and leaves the rest of a
 * pad line to ParsePadEvent. WriteInputEvent prints the same forms the parsers accept. The parsers
 * keep no state between calls and report a bad line by returning false with a reason, leaving it
 * to the caller to add the file and line.
 */
#include "app/replay_events.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "data/key_names.h"
#include "platform/os.h"

// The scan refuses what strtoll would let through, such as leading spaces: "-5" and "+5" pass, "
// 5" does not. `out` is written only on success.
bool ParseWholeNumber(const char* text, long long low, long long high, long long* out) {
  if (!text || !*text) return false;
  for (const char* p = text; *p; p++)
    if ((*p < '0' || *p > '9') && !(p == text && (*p == '-' || *p == '+'))) return false;
  // strtoll sets errno on overflow but never clears it, so an older error would otherwise look
  // like this call's.
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(text, &end, 10);
  // A lone "-" gets past the scan; strtoll converts nothing then and leaves `end` on the sign,
  // which is caught here.
  if (errno != 0 || *end != '\0' || end == text || v < low || v > high) return false;
  *out = v;
  return true;
}

// The cut falls at the first '#', even inside a word: "5 down A#x" gives 5, down, A. Without a
// '#', find returns npos and substr keeps the whole line. A blank line gives no words.
std::vector<std::string> LineWords(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line.substr(0, line.find('#')));
  std::string w;
  while (in >> w) words.push_back(w);
  return words;
}

bool IsInputEventAction(const std::string& word) {
  return word == "down" || word == "up" || word == "move" || word == "pad";
}

// The event is reset once the frame and an action word are there, then filled as the words are
// read, so after a false return it may be half filled (key -1, for example) and must not be used.
bool ParseInputEvent(const std::vector<std::string>& w, InputEvent* e, std::string* why) {
  long long frame = 0;
  if (w.empty() || !ParseWholeNumber(w[0].c_str(), 0, MaxInputFrame, &frame)) {
    *why = "bad frame number '" + (w.empty() ? std::string() : w[0]) + "' (0-" +
           std::to_string(MaxInputFrame) + ")";
    return false;
  }
  if (w.size() < 2) {
    *why = "missing action after the frame (down, up, move or pad)";
    return false;
  }
  *e = InputEvent{static_cast<int>(frame), InputKeyDown, 0, 0, 0};
  if (w[1] == "down" || w[1] == "up") {
    e->kind = w[1] == "down" ? InputKeyDown : InputKeyUp;
    if (w.size() != 3) {
      *why = "'" + w[1] + "' takes one key name";
      return false;
    }
    e->key = VirtualKeyFromName(w[2].c_str());
    if (e->key < 0) {
      *why = "unknown key '" + w[2] + "' (see selkhar-setup --keys)";
      return false;
    }
    return true;
  }
  if (w[1] == "move") {
    e->kind = InputMove;
    long long dx = 0, dy = 0;
    if (w.size() != 4) {
      *why = "'move' takes DX and DY";
      return false;
    }
    if (!ParseWholeNumber(w[2].c_str(), -MaxInputMove, MaxInputMove, &dx) ||
        !ParseWholeNumber(w[3].c_str(), -MaxInputMove, MaxInputMove, &dy)) {
      *why = "bad movement '" + w[2] + " " + w[3] + "'";
      return false;
    }
    e->dx = static_cast<int>(dx);
    e->dy = static_cast<int>(dy);
    return true;
  }
  // The frame word is dropped: "12 pad down A" arrives as pad, down, A. The frame is already in
  // the event, and ParsePadEvent leaves it alone.
  if (w[1] == "pad") return ParsePadEvent(std::vector<std::string>(w.begin() + 1, w.end()), e, why);
  *why = "unknown action '" + w[1] + "' (down, up, move or pad)";
  return false;
}

bool ParsePadEvent(const std::vector<std::string>& w, InputEvent* e, std::string* why) {
  // Both pad forms have three words, so the button form is tried first; otherwise "down" would be
  // looked up as an axis name.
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
    if (!ParseWholeNumber(w[2].c_str(), -32768, 32767, &v)) {
      *why = "pad axis value '" + w[2] + "' is not -32768..32767";
      return false;
    }
    e->dx = static_cast<int>(v);
    return true;
  }
  *why = "'pad' takes AXIS VALUE, down BUTTON or up BUTTON";
  return false;
}

// Names are looked up before anything is printed, so an event without one leaves no partial line
// behind.
bool WriteInputEvent(FILE* file, const InputEvent& e) {
  switch (e.kind) {
    case InputKeyDown:
    case InputKeyUp: {
      const char* name = VirtualKeyName(e.key);
      if (!name) return false;
      std::fprintf(file, "%d %s %s\n", e.frame, e.kind == InputKeyDown ? "down" : "up", name);
      return true;
    }
    case InputMove: std::fprintf(file, "%d move %d %d\n", e.frame, e.dx, e.dy); return true;
    case InputPadAxis:
      if (!OsPadAxisName(e.key)) return false;
      std::fprintf(file, "%d pad %s %d\n", e.frame, OsPadAxisName(e.key), e.dx);
      return true;
    case InputPadDown:
    case InputPadUp:
      if (!OsPadButtonName(e.key)) return false;
      std::fprintf(file, "%d pad %s %s\n", e.frame, e.kind == InputPadDown ? "down" : "up",
                   OsPadButtonName(e.key));
      return true;
  }
  return false;
}

// Binary mode keeps the bytes as they are, carriage returns included. If the file does not open,
// `text` keeps its old content.
bool ReadEventFileText(const std::string& path, std::string* text) {
  FILE* f = OsOpenFile(path.c_str(), "rb");
  if (!f) return false;
  text->clear();
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text->append(buf, n);
  std::fclose(f);
  return true;
}
