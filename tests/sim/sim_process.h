// Running the staged selkhar-sim as a process, and reading its summary.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct SimRun {
  int status;          // exit status, or 128 + signal
  std::string out;     // stdout: the JSON summary
  std::string err;     // stderr: the game's messages and the tool's errors
};

// Runs the staged selkhar-sim with these arguments (each one quoted for the
// shell as it is).
SimRun RunSim(const std::vector<std::string>& args);
std::string StagedSim();

// The summary without its "timing" member, which is the only part that may
// differ between two runs with the same arguments.
std::string WithoutTiming(const std::string& json);
// The number after "key": at its first appearance at or after `from`;
// `found` is cleared when there is none.
double JsonNumberAt(const std::string& json, const std::string& key, size_t from = 0,
                    bool* found = nullptr);
std::string JsonStringOf(const std::string& json, const std::string& key);
// Start of each record of the "humans" array.
std::vector<size_t> HumanRecords(const std::string& json);

// A small add-on mission written into a scratch folder: a floor with a wall,
// the player, two others 8 units ahead (friends, or enemies when asked), a
// weapon on the ground and a can.
struct AddonFixture {
  std::string dir;
  std::string mif;  // path of the .mif file
  explicit AddonFixture(bool enemies = false);
  ~AddonFixture();
  std::string Write(const std::string& name, const std::string& text) const;
};
