/*
 * Runs the simulator as a child process, picks values out of the text it prints, and builds a
 * small mission for such a run to load. RunSim turns the arguments into one shell command,
 * collects both output streams and folds exit or signal into one number. The JSON helpers search
 * the text instead of parsing it, so they depend on the exact spacing in their search strings. The
 * fixture assembles its binary files in strings with the Put helpers and deletes its folder on
 * destruction, so a run that uses it must finish first.
 */
#include "sim/sim_process.h"

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

// Inside single quotes the shell takes everything literally but the quote itself, so each quote
// closes the string, adds an escaped one and reopens it: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) {
    if (c == '\'')
      q += "'\\''";
    else
      q += c;
  }
  return q + "'";
}

std::string ReadFile(const std::string& path) {
  std::string out;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  std::fclose(f);
  return out;
}

// Low byte first, whatever the host's byte order; bits above the lowest sixteen are dropped.
void PutU16(std::string& b, uint32_t v) {
  b += static_cast<char>(v & 255);
  b += static_cast<char>((v >> 8) & 255);
}
void PutFloat(std::string& b, float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  PutU16(b, u & 0xFFFF);
  PutU16(b, u >> 16);
}

// An axis-aligned box in world units, as a block of the block file.
void PutBox(std::string& b, float x0, float y0, float z0, float x1, float y1, float z1) {
  const float X[2] = {x0 * 10, x1 * 10}, Y[2] = {y0 * 10, y1 * 10}, Z[2] = {z0 * 10, z1 * 10};
  // Corners 0 to 3 take y1 and 4 to 7 take y0, in the same order round the box, so corner i + 4
  // lies under corner i.
  const int cx[8] = {0, 1, 1, 0, 0, 1, 1, 0}, cy[8] = {1, 1, 1, 1, 0, 0, 0, 0},
            cz[8] = {0, 0, 1, 1, 0, 0, 1, 1};
  for (int i = 0; i < 8; i++) PutFloat(b, X[cx[i]]);
  for (int i = 0; i < 8; i++) PutFloat(b, Y[cy[i]]);
  for (int i = 0; i < 8; i++) PutFloat(b, Z[cz[i]]);
  for (int i = 0; i < 48; i++) PutFloat(b, (i % 4 == 1 || i % 4 == 2) ? 1.0f : 0.0f);
  for (int i = 0; i < 7; i++) {
    PutU16(b, 0);
    PutU16(b, 0);
  }
}

// One point record: world units in, file units (tenths) out.
void PutPoint(std::string& b, float x, float y, float z, float angle, int type, int p2, int p3,
              int p4) {
  PutFloat(b, x * 10);
  PutFloat(b, y * 10);
  PutFloat(b, z * 10);
  PutFloat(b, angle);
  // Each value is stored in one signed byte, so it must lie in -128 to 127; -1 becomes 0xFF.
  for (int v : {type, p2, p3, p4}) b += static_cast<char>(static_cast<int8_t>(v));
}

}  // namespace

std::string StagedSim() { return std::string(SELKHAR_STAGE) + "/selkhar-sim"; }

SimRun RunSim(const std::vector<std::string>& args) {
  char errPath[] = "/tmp/selkhar-sim-err-XXXXXX";
  // popen passes back only stdout, so stderr goes through a file. mkstemp gives it a unique name,
  // which keeps parallel runs apart, and the shell reopens it by that name.
  int fd = mkstemp(errPath);
  if (fd >= 0) close(fd);
  std::string line = Quote(StagedSim());
  for (const std::string& a : args) line += " " + Quote(a);
  line += " 2>" + Quote(errPath) + " </dev/null";
  SimRun r{-1, "", ""};
  FILE* p = popen(line.c_str(), "r");
  if (p) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    // pclose waits for the child, so the error file is complete when it is read below. Death by
    // signal 11 gives 139 either way: from the shell as an exit status, or from the sum here.
    int status = pclose(p);
    if (WIFEXITED(status))
      r.status = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
      r.status = 128 + WTERMSIG(status);
  }
  r.err = ReadFile(errPath);
  unlink(errPath);
  return r;
}

std::string WithoutTiming(const std::string& json) {
  size_t at = json.find(", \"timing\":");
  return at == std::string::npos ? json : json.substr(0, at);
}

// A missing key also returns 0, so only `found` tells it from a real zero.
double JsonNumberAt(const std::string& json, const std::string& key, size_t from, bool* found) {
  std::string k = "\"" + key + "\": ";
  size_t at = json.find(k, from);
  if (found) *found = at != std::string::npos;
  if (at == std::string::npos) return 0;
  return std::strtod(json.c_str() + at + k.size(), nullptr);
}

std::string JsonStringOf(const std::string& json, const std::string& key) {
  std::string k = "\"" + key + "\": \"";
  size_t at = json.find(k);
  if (at == std::string::npos) return "";
  size_t start = at + k.size();
  size_t end = json.find('"', start);
  return json.substr(start, end - start);
}

std::vector<size_t> HumanRecords(const std::string& json) {
  std::vector<size_t> at;
  size_t begin = json.find("\"humans\": [");
  if (begin == std::string::npos) return at;
  // Without "counts" this is npos, and the search runs to the end of the text.
  size_t end = json.find("\"counts\":", begin);
  for (size_t p = json.find("{\"i\": ", begin); p != std::string::npos && p < end;
       p = json.find("{\"i\": ", p + 1))
    at.push_back(p);
  return at;
}

AddonFixture::AddonFixture(bool enemies) {
  char tmpl[] = "/tmp/selkhar-sim-XXXXXX";
  dir = mkdtemp(tmpl) ? tmpl : "/tmp";
  std::string blocks(310, '\0');  // ten empty texture names
  PutU16(blocks, 2);
  PutBox(blocks, -20, -1, -20, 20, 0, 20);  // the floor
  PutBox(blocks, 5, 0, -2, 6, 2, 2);        // a wall to the right
  Write("m.bd1", blocks);
  std::string points;
  // Must equal the number of PutPoint calls below.
  PutU16(points, 7);
  // Two definition points (type 4 is nothing of its own): p2 type, p3 team, p4 id.
  PutPoint(points, 0, 0, 0, 0, 4, 26, 0, 50);
  // Only this team value changes with `enemies`. The later points pick a definition by its id in
  // p2: the player 50, the two others 51.
  PutPoint(points, 0, 0, 0, 0, 4, 9, enemies ? 1 : 0, 51);
  PutPoint(points, 0, 0.1f, 0, 0, 1, 50, -1, 0);  // the player, facing +z
  PutPoint(points, 3, 0.1f, 8, 3.14f, 1, 51, -1, 1);
  PutPoint(points, -3, 0.1f, 8, 3.14f, 1, 51, -1, 2);
  PutPoint(points, 1, 2, 1, 0, 2, 1, 90, 3);  // an MP5 that falls to the floor
  PutPoint(points, -2, 0.1f, 2, 0, 5, 0, 0, 4);  // a can
  Write("m.pd1", points);
  mif = Write("m.mif", "SIM FIXTURE\nsim fixture mission\n" + dir + "/m.bd1\n" + dir +
                           "/m.pd1\n2\n0\n!\n!\n!\nDrive them off.\n");
}

AddonFixture::~AddonFixture() {
  std::string cmd = "rm -rf '" + dir + "'";
  if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", dir.c_str());
}

std::string AddonFixture::Write(const std::string& name, const std::string& text) const {
  std::string path = dir + "/" + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f) {
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  return path;
}
