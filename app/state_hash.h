// A digest of every game table, to tell whether two runs ended in the same
// state.  Tables are hashed field by field, so padding never counts.
#pragma once
#include <cstddef>
#include <cstdint>

// FNV-1a, 64 bits.
struct StateHasher {
  uint64_t value = 14695981039346656037ull;
  void Bytes(const void* data, size_t size) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; i++) {
      value ^= p[i];
      value *= 1099511628211ull;
    }
  }
  template <class T>
  void Scalar(T v) {
    Bytes(&v, sizeof v);
  }
};

// Every game table in one list: a table added to the game is added there.
uint64_t GameStateHash();

// What a replay's checks compare: the same tables, but only what the mission
// being played decides.  Left out are the clock and the frame-rate counters,
// the mission list and the demo camera, the HUD detail and the other
// run-wide switches, and the rows of a table that are free (they may still
// hold what an earlier mission left there).  Two runs of one mission from one
// seed and input agree on it whatever ran before them in the process.
uint64_t MissionPlayHash();

// The sizes of the records the hash walks field by field, as it knows them;
// a test compares them with the real records so that a new field cannot be
// left out unnoticed.
struct HashedRecordSize {
  const char* name;
  size_t known;
  size_t actual;
};
int HashedRecordSizes(const HashedRecordSize** out);
