// Point data: the up to 200 points of a mission's point file (characters,
// weapons, articles, AI paths, the mission script), the message file read
// with it, and the on-screen mission message.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

constexpr int MaxMapPoints = 200;

// A point in memory: world units (file value x 0.1), the heading copied, and
// the four bytes of the file sign-extended.  p2, p3 and p4 are rewritten by
// reference resolution and by population.
struct MapPoint {
  float x, y, z;
  float angle;
  int16_t type, p2, p3, p4;
};

extern MapPoint MapPoints[MaxMapPoints];
extern int MapPointCount;

// Point types.
enum MapPointType {
  PointCharacter = 1,       // p2 definition point, p3 first path point, p4 id (0 = player)
  PointWeapon = 2,          // p2 weapon, p3 rounds (unsigned byte)
  PointPath = 3,            // p2 what to do there, p3 next point
  PointArticle = 5,         // p2 article kind, p3 0 = at its height, else dropped
  PointCharacterOneGun = 6, // as 1, the second weapon slot empty
  PointWeaponChoice = 7,    // p2 weapon A, p3 weapon B
  PointFork = 8,            // p2 point A, p3 point B
  PointSuccess = 10,
  PointFailure = 11,
  PointWaitDead = 12,
  PointWaitNear = 13,
  PointSwitchPath = 14,
  PointWaitDestroyed = 15,
  PointWaitCase = 16,
  PointWaitTime = 17,
  PointMessage = 18,
  PointJoinTeam = 19,
};

// Identifiers of the points where the three script chains start.
constexpr int ScriptStartIds[3] = {-100, -110, -120};

// ---- the point file -----------------------------------------------------------
// Little-endian: int16 count, then 20-byte records (x, y, z, angle as float32
// in file units; type, p2, p3, p4 as int8).
constexpr int PointRecordSize = 20;
struct PointRecord {
  float x, y, z, angle;
  int8_t type, p2, p3, p4;
};

// Writing (the tools and the mission compiler): the count as stored, then
// each 20-byte record.
void WritePointFileCount(std::vector<uint8_t>& out, int16_t count);
void WritePointRecord(std::vector<uint8_t>& out, const PointRecord& record);

// Reads directory + fileName, resolves the references, finds the script
// starts and reads the message file beside it.  A file that cannot be opened
// shows "point data open failed", ends the game after this frame and leaves
// the points and messages as they were.
void LoadMissionPoints(const char* directory, const char* fileName);

// The raw records of an open point file: the count is held to 0..200 and to
// the whole records the file holds.  Returns the number read.  countInFile
// (when given) receives the count as the file states it.
int ReadPointRecords(FILE* file, PointRecord* out, int capacity, int* countInFile);
// Records into the point table (units converted, bytes sign-extended), then
// the references resolved and the script starts found.
void SetMapPoints(const PointRecord* records, int count);
// For every field that names a point, the index of the first point carrying
// that identifier; a field with no such point keeps its value.
void ResolvePointReferences();
// Which fields of a point type name other points (for tools).
bool PointTypeRefersP2(int type);
bool PointTypeRefersP3(int type);
// The script cursors start at the last point carrying -100, -110, -120.
void FindScriptStarts();

// A point index that names a point of the table.
inline bool PointValid(int index) { return index >= 0 && index < MapPointCount; }
// The character a character point created, or -1 (no such point, not a
// character point, or it created nothing).
int CharacterOfPoint(int index);
// The article slot an article point placed, or -1.
int ArticleOfPoint(int index);

// ---- the message file and the mission message ------------------------------
constexpr int MessageLineCount = 16;
constexpr int MessageLineSize = 73;  // 72 characters and the terminator
constexpr int MessageShowFrames = 167;

extern char MissionMessage[MessageLineCount][MessageLineSize];
extern int MissionMessageLine;   // -1 = none shown
extern int MissionMessageTimer;  // frames it has been shown

// The message file of a point file: the path with its last three characters
// replaced by "msg".
void MessagePathFor(const char* pointPath, char* out, int size);
// Empties the lines and the current message, then reads up to 16 lines
// (over-long lines cut) from the file when it is given.
void ReadMessageFile(FILE* file);
// Shows line L (an invalid line number shows nothing).
void ShowMissionMessage(int line);
// Once per mission frame: a message stays 167 frames.
void UpdateMissionMessage();
