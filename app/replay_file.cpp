/*
 * Reads replay text into a Replay and writes the same format back out. ParseReplay hands each line
 * to a ReplayReader, whose flags carry it through the magic line, the header, the body of events
 * and checks, and the end line. The first bad line stops the reading with an error naming file and
 * line. A writer has to keep the same order: WriteReplayHeader first, then events and checks as
 * the frames go by, then WriteReplayEnd.
 */
#include "app/replay_file.h"

#include <cinttypes>
#include <sstream>

#include "data/mission_catalogue.h"
#include "platform/os.h"

namespace {

constexpr const char* Magic = "selkhar-replay";
// Written into the header and compared as text when reading, so only exactly "1" is accepted.
constexpr int Version = 1;

// Sixteen digits fill 64 bits, so the length limit keeps the shift from pushing any digit out.
// Shorter text needs no leading zeros: "ff" gives 15 << 4 | 15 = 255.
bool ParseHash(const std::string& text, uint64_t* out) {
  if (text.empty() || text.size() > 16) return false;
  uint64_t v = 0;
  for (char c : text) {
    int d = c >= '0' && c <= '9' ? c - '0'
            : c >= 'a' && c <= 'f' ? c - 'a' + 10
            : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                   : -1;
    if (d < 0) return false;
    v = v << 4 | static_cast<uint64_t>(d);
  }
  *out = v;
  return true;
}

bool ParseConfig(const std::string& text, uint8_t out[ConfigSize]) {
  // With the exact length settled here, each substr below yields two digits: "0a" becomes the byte
  // 10.
  if (text.size() != 2 * ConfigSize) return false;
  for (int i = 0; i < ConfigSize; i++) {
    uint64_t byte = 0;
    if (!ParseHash(text.substr(2 * i, 2), &byte)) return false;
    out[i] = static_cast<uint8_t>(byte);
  }
  return true;
}

// Reads the file line by line, knowing where on the way it is.
struct ReplayReader {
  // The name, the Replay and the error string are borrowed from ParseReplay and must outlive the
  // reader.
  const std::string& fileName;
  Replay* r;
  std::string* error;
  int line = 0;
  bool sawMagic = false, sawSeed = false, sawVariant = false, sawConfig = false;
  bool inBody = false, ended = false;
  // Where in the run the last line stood: after this many frames (a check),
  // or before the frame with this number (an event).
  int lastEvent = -1, lastCheck = 0;

  // Returns false so that a caller can report and give up in one `return Fail(...)`.
  bool Fail(const std::string& why) {
    *error = fileName + ":" + std::to_string(line) + ": " + why;
    return false;
  }

  bool Number(const std::string& text, long long low, long long high, long long* out,
              const char* what) {
    if (ParseWholeNumber(text.c_str(), low, high, out)) return true;
    return Fail("bad " + std::string(what) + " '" + text + "' (" + std::to_string(low) + "-" +
                std::to_string(high) + ")");
  }

  bool Header(const std::vector<std::string>& w, const std::string& text) {
    if (inBody) return Fail("'" + w[0] + "' belongs in the header, before the first event");
    // Only an add-on's name may run to several words; it is taken from the raw text, not from the
    // split words.
    if (w.size() < 2 || (w.size() != 2 && w[0] != "addon")) return Fail("'" + w[0] + "' takes one value");
    long long v = 0;
    if (w[0] == "mission" || w[0] == "addon") {
      if (r->mission >= 0 || !r->addon.empty())
        return Fail("the mission is named twice (one 'mission' or 'addon' line)");
      if (w[0] == "addon") {
        // A file name may hold spaces and '#': the rest of the line as it is.
        std::string rest = text.substr(text.find("addon") + 5);
        // A second word is known to exist, so the rest is not blank and both searches find
        // something. "addon  my file #2 " gives "my file #2".
        size_t first = rest.find_first_not_of(" \t"), last = rest.find_last_not_of(" \t");
        r->addon = rest.substr(first, last - first + 1);
        // The cast matters where char is signed: bytes of 0x80 and up, as in UTF-8 names, would be
        // negative and count as control characters.
        for (char c : r->addon)
          if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
            return Fail("the add-on file's name holds a control character");
        r->addonLine = line;
        return true;
      }
      if (!ParseWholeNumber(w[1].c_str(), 0, MaxInputFrame, &v) || v >= StandardMissionCount)
        return Fail("catalogue row '" + w[1] + "' is not a mission (0-" +
                    std::to_string(StandardMissionCount - 1) + ")");
      r->mission = static_cast<int>(v);
      return true;
    }
    // Line sends only five keywords here and two are dealt with above, so whatever is neither seed
    // nor variant is config.
    bool* seen = w[0] == "seed" ? &sawSeed : w[0] == "variant" ? &sawVariant : &sawConfig;
    if (*seen) return Fail("a second '" + w[0] + "' line");
    *seen = true;
    if (w[0] == "seed") {
      if (!Number(w[1], 0, 4294967295LL, &v, "seed")) return false;
      r->seed = static_cast<uint32_t>(v);
    } else if (w[0] == "variant") {
      if (!Number(w[1], 0, 1, &v, "variant")) return false;
      r->variant = static_cast<int>(v);
    } else if (!ParseConfig(w[1], r->config)) {
      return Fail("the config must be the " + std::to_string(ConfigSize) + " bytes of config.dat as " +
                  std::to_string(2 * ConfigSize) + " hex digits (this one has " +
                  std::to_string(w[1].size()) + " characters)");
    }
    return true;
  }

  // The first line after the header: everything it needs must be there.
  bool StartBody() {
    // Called for each body line and again at the end of the text; once the header has been found
    // complete, it passes at once.
    if (inBody) return true;
    const char* missing = r->mission < 0 && r->addon.empty() ? "'mission' or 'addon'"
                          : !sawSeed                          ? "'seed'"
                          : !sawVariant                       ? "'variant'"
                          : !sawConfig                        ? "'config'"
                                                              : nullptr;
    if (missing) return Fail("the header has no " + std::string(missing) + " line");
    inBody = true;
    return true;
  }

  bool Check(const std::vector<std::string>& w) {
    long long frame = 0;
    uint64_t hash = 0;
    if (w.size() != 3) return Fail("'check' takes the frame count and the hash");
    if (!Number(w[1], 1, MaxInputFrame, &frame, "frame count")) return false;
    if (!ParseHash(w[2], &hash)) return Fail("bad hash '" + w[2] + "' (up to 16 hex digits)");
    // A check at N stands after frames 0 to N-1, while an event at F comes before frame F. An
    // event at 9 therefore needs the next check at 10 or later, and two checks cannot share a
    // count.
    if (frame <= lastCheck || frame <= lastEvent)
      return Fail("frame " + w[1] + " goes backwards (the run is already at frame " +
                  std::to_string(lastCheck > lastEvent ? lastCheck : lastEvent) + ")");
    lastCheck = static_cast<int>(frame);
    r->checks.push_back({lastCheck, hash});
    return true;
  }

  bool End(const std::vector<std::string>& w) {
    long long frames = 0, result = 0;
    uint64_t hash = 0;
    if (w.size() != 6 || w[2] != "result" || w[4] != "hash")
      return Fail("the end line is 'end FRAMES result R hash HASH'");
    if (!Number(w[1], 0, MaxInputFrame, &frames, "frame count") ||
        !Number(w[3], 0, 2, &result, "result"))
      return false;
    if (!ParseHash(w[5], &hash)) return Fail("bad hash '" + w[5] + "' (up to 16 hex digits)");
    // Unlike a check, the end may stand at the same count as the last check. It must still lie
    // beyond the last event, whose frame has to have been played; `lastEvent` starts at -1, so a
    // run of 0 frames without events passes.
    if (frames < lastCheck || frames <= lastEvent)
      return Fail("the end at frame " + w[1] + " comes before the lines above it");
    r->endFrames = static_cast<int>(frames);
    r->endResult = static_cast<int>(result);
    r->endHash = hash;
    ended = true;
    return true;
  }

  bool Event(const std::vector<std::string>& w) {
    InputEvent e;
    std::string why;
    if (!ParseInputEvent(w, &e, &why)) return Fail(why);
    // Equal frames are allowed: several events may come before one frame, and their order in the
    // file is kept. After a check at 10, an event at 10 is still in order.
    if (e.frame < lastEvent || e.frame < lastCheck)
      return Fail("frame " + w[0] + " goes backwards (the run is already at frame " +
                  std::to_string(lastCheck > lastEvent ? lastCheck : lastEvent) + ")");
    lastEvent = e.frame;
    r->events.push_back(e);
    return true;
  }

  bool Line(const std::string& text) {
    std::vector<std::string> w = LineWords(text);
    // Blank and comment lines are skipped before any state is looked at, so they may stand even
    // above the magic line or below the end.
    if (w.empty()) return true;
    if (!sawMagic) {
      if (w.size() != 2 || w[0] != Magic) return Fail("not a replay (it starts 'selkhar-replay 1')");
      if (w[1] != std::to_string(Version))
        return Fail("replay version '" + w[1] + "' is not one this game reads (1)");
      sawMagic = true;
      return true;
    }
    if (ended) return Fail("a line after the end");
    const std::string& k = w[0];
    if (k == "mission" || k == "addon" || k == "seed" || k == "variant" || k == "config")
      return Header(w, text);
    // Runs before the keyword is examined, so an incomplete header is reported ahead of any fault
    // in this line.
    if (!StartBody()) return false;
    if (k == "check") return Check(w);
    if (k == "end") return End(w);
    // An event line starts with its frame, so it is known by its second word; a bad frame number
    // is then reported by ParseInputEvent.
    if (w.size() >= 2 && IsInputEventAction(w[1])) return Event(w);
    return Fail("unknown line '" + text.substr(0, 40) + "'");
  }
};

}  // namespace

bool ParseReplay(const std::string& text, const std::string& fileName, Replay* replay,
                 std::string* error) {
  // Parsing fills a local Replay that is moved out only at the very end, so a failure leaves the
  // caller's `replay` as it was.
  Replay r;
  ReplayReader reader{fileName, &r, error};
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    reader.line++;
    // The file is read in binary and getline removes only the '\n', so a CRLF line still ends in
    // '\r' here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!reader.Line(line)) return false;
  }
  reader.line++;
  if (!reader.sawMagic) return reader.Fail("empty: not a replay");
  if (!reader.StartBody()) return false;
  if (!reader.ended) return reader.Fail("the replay stops before its 'end' line (cut short?)");
  *replay = std::move(r);
  return true;
}

bool ReadReplayFile(const std::string& path, Replay* replay, std::string* error) {
  std::string text;
  if (!ReadEventFileText(path, &text)) {
    *error = path + ": cannot open the replay";
    return false;
  }
  return ParseReplay(text, path, replay, error);
}

void WriteReplayHeader(FILE* file, const Replay& r) {
  std::fprintf(file, "%s %d\n", Magic, Version);
  if (r.mission >= 0)
    std::fprintf(file, "mission %d\n", r.mission);
  else
    std::fprintf(file, "addon %s\n", r.addon.c_str());
  std::fprintf(file, "seed %" PRIu32 "\nvariant %d\nconfig ", r.seed, r.variant);
  // Two digits for every byte, zero-padded, because ParseConfig insists on exactly 2 * ConfigSize
  // digits.
  for (uint8_t b : r.config) std::fprintf(file, "%02x", b);
  std::fprintf(file, "\n");
}

bool WriteReplayFrame(FILE* file, const InputEvent* events, int count) {
  bool named = true;
  // The write stands before the `&&`, so the events after an unnamed one are still written; the
  // result is false if any had no name.
  for (int i = 0; i < count; i++) named = WriteInputEvent(file, events[i]) && named;
  return named;
}

void WriteReplayCheck(FILE* file, int frames, uint64_t hash) {
  // Padded to 16 digits, the longest hash ParseHash takes.
  std::fprintf(file, "check %d %016" PRIx64 "\n", frames, hash);
}

void WriteReplayEnd(FILE* file, int frames, int result, uint64_t hash) {
  std::fprintf(file, "end %d result %d hash %016" PRIx64 "\n", frames, result, hash);
  // Pushes the buffered text out to the system now, without waiting for the file to be closed.
  std::fflush(file);
}
