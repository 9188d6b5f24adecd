// The map and mission compiler (selkhar-tool map build / mission build) on
// small sources: the blocks its shapes make, the points its lines make and
// how they refer to each other, the files it writes, and the errors it
// reports with their file and line.
#include <cmath>
#include <cstring>

#include "platform/image.h"
#include "world/blockmap.h"
#include "world/collision.h"
#include "world/objectives.h"
#include "world/points.h"
#include "world_fixture.h"

using namespace world;

namespace {

const char Textures[] =
    "stone ../texture/stone.bmp 150 150 150 2\n"
    "grass ../texture/grass.bmp 80 130 60 4\n";

// A scratch map folder with the texture table beside it.
struct MapFolderFixture {
  Scratch dir;
  std::string folder;
  MapFolderFixture() {
    folder = dir.path + "/map3";
    std::system(("mkdir -p '" + folder + "'").c_str());
    WriteFile(dir.path + "/textures.txt", Textures);
  }
  std::string Map(const std::string& text) {
    WriteFile(folder + "/blocks.map", text);
    return folder + "/blocks.map";
  }
  std::string Mission(const std::string& name, const std::string& text) {
    WriteFile(folder + "/" + name + ".mis", text);
    return folder + "/" + name + ".mis";
  }
};

// Compiles a map source and loads the blocks into the game's tables.
void LoadMap(const std::string& source, const std::string& scratch) {
  std::string out = scratch + "/temp.bd1";
  ToolRun r = RunTool("map build '" + source + "' '" + out + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  std::string bytes;
  ASSERT_TRUE(ReadFile(out, bytes));
  ReadBlockBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  PrepareBlockMapData();
}

// Ground with walls round it: nobody may walk off a map.
const char Floor[] =
    "box -20 -1 -20 20 0 20 tex=grass\n"
    "box -20.5 0 -20.5 20.5 3 -20 tex=stone\n"
    "box -20.5 0 20 20.5 3 20.5 tex=stone\n"
    "box -20.5 0 -20 -20 3 20 tex=stone\n"
    "box 20 0 -20 20.5 3 20 tex=stone\n";
constexpr int FloorBlocks = 5;

}  // namespace

TEST(MapCompiler, ShapesBecomeBlocksACharacterCanUse) {
  MapFolderFixture f;
  std::string src = f.Map(std::string(Floor) +
                          "use wallstyle\n"
                          "style wallstyle tex=stone\n");
  // `use` needs the style first: that is an error.
  ToolRun bad = RunTool("map check '" + src + "'");
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.err.find("blocks.map:" + std::to_string(FloorBlocks + 1) + ":"), std::string::npos)
      << bad.err;

  src = f.Map(std::string(Floor) +
              "style wallstyle tex=stone\n"
              "use wallstyle\n"
              "wall -4 0 4 0 0 3 0.4 door=3:2:2.4\n"   // left, right and the lintel
              "stairs 6 -2 8 2 0 1 +z steps=4\n"       // four steps of 0.25
              "ramp -8 -8 -6 -4 0 1 +z\n");
  LoadMap(src, f.dir.path);
  ASSERT_EQ(BlockCount, FloorBlocks + 3 + 4 + 1);
  EXPECT_FALSE(PointInBlocks(0, 1, 0)) << "the doorway is open";
  EXPECT_TRUE(PointInBlocks(-2.5f, 1, 0)) << "the wall beside the door";
  EXPECT_TRUE(PointInBlocks(0, 2.7f, 0)) << "the lintel over the door";
  EXPECT_TRUE(PointInBlocks(7, 0.2f, -1.6f));
  EXPECT_FALSE(PointInBlocks(7, 0.3f, -1.6f)) << "the first step is 0.25 high";
  EXPECT_TRUE(PointInBlocks(7, 0.95f, 1.6f)) << "the last step is level with the top";
  EXPECT_TRUE(PointInBlocks(-7, 0.45f, -6)) << "half way up the ramp";
  EXPECT_FALSE(PointInBlocks(-7, 0.55f, -6));
  // Every face turned out of its block, as the queries need.
  for (int b = 0; b < BlockCount; b++) {
    Vec3 c{0, 0, 0};
    for (int k = 0; k < 8; k++) c.x += Blocks[b].x[k] * 0.0125f, c.y += Blocks[b].y[k] * 0.0125f, c.z += Blocks[b].z[k] * 0.0125f;
    for (int face = 0; face < 6; face++) {
      Vec3 n = FaceNormals[b][face], fc = FaceCentres[b][face];
      EXPECT_GT(n.x * (fc.x - c.x) + n.y * (fc.y - c.y) + n.z * (fc.z - c.z), 0) << b << " " << face;
    }
  }
  // Texture coordinates follow the world, so blocks side by side tile seamlessly:
  // the floor's top corner at (-20, -20) with a repeat of 4 sits at (-5, 5).
  bool found = false;
  for (int j = 0; j < 4; j++) {
    int corner = FaceCorners[0][3 - j];
    if (Blocks[0].x[corner] == -200 && Blocks[0].z[corner] == -200) {
      EXPECT_FLOAT_EQ(Blocks[0].u[j], -5);
      EXPECT_FLOAT_EQ(Blocks[0].v[j], 5);
      found = true;
    }
  }
  EXPECT_TRUE(found);
  char name[TextureNameSize + 1];
  TextureName(0, name);
  EXPECT_STREQ(name, "../texture/grass.bmp");
  TextureName(1, name);
  EXPECT_STREQ(name, "../texture/stone.bmp");
}

TEST(MapCompiler, RepeatAndOffsetPlaceCopies) {
  MapFolderFixture f;
  LoadMap(f.Map(std::string(Floor) +
                "offset 0 1 0\n"
                "  repeat 3 4 0 0\n"
                "    box 0 0 0 1 1 1 tex=stone\n"
                "  end\n"
                "end\n"),
          f.dir.path);
  ASSERT_EQ(BlockCount, FloorBlocks + 3);
  for (float x : {0.5f, 4.5f, 8.5f}) EXPECT_TRUE(PointInBlocks(x, 1.5f, 0.5f)) << x;
  EXPECT_FALSE(PointInBlocks(12.5f, 1.5f, 0.5f));
  EXPECT_FALSE(PointInBlocks(0.5f, 0.5f, 0.5f)) << "lifted by the offset";
}

TEST(MapCompiler, ErrorsNameTheFileAndLine) {
  struct Case {
    const char* line;
    const char* says;
  } cases[] = {
      {"stairs 0 0 2 2 0 1 +z steps=2", "each step rises 0.500"},
      {"ramp 0 0 2 1 0 2 +z tex=stone", "degrees steep"},
      {"box 0 0 0 0 1 1 tex=stone", "flat"},
      {"box 0 0 0 1 1 1 tex=marble", "no texture named 'marble'"},
      {"wall 0 0 4 0 0 3 0.2 door=1:1:1.5 tex=stone", "a character needs 2.1"},
      {"box 50 0 50 52 0.2 52 tex=stone", "walk off the map past this block"},
      {"box -1 1.5 -1 1 1.7 1 tex=stone", "can stand on this block with only"},
      {"box 0 0 0 1 1 1", "no texture for the top faces"},
      {"column 0 0 1", "unknown line 'column'"},
      {"box -1 -1 -1 1 0 1 tex=stone", "flicker"},
      {"repeat 100 1 0 0\nbox 0 0 0 0.5 0.5 0.5 tex=stone\nbox 0 2 0 0.5 2.5 0.5 tex=stone\nend",
       "blocks: a map holds at most 160"},
      // Nested repeats multiply: without a limit these few lines ask for 10^12.
      {"repeat 100 0 0 0\nrepeat 100 0 0 0\nrepeat 100 0 0 0\nrepeat 100 0 0 0\n"
       "repeat 100 0 0 0\nrepeat 100 0 0 0\nname x\nend\nend\nend\nend\nend\nend",
       "the repeats ask for more than 20000 lines"},
      // ...and a body with an error says it once, not once a round.
      {"repeat 100 0 0 0\nrepeat 100 0 0 0\nrepeat 100 0 0 0\nrepeat 100 0 0 0\n"
       "box 0 0 0 0 1 1 tex=stone\nend\nend\nend\nend",
       "flat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    MapFolderFixture f;
    std::string src = f.Map(std::string(Floor) + c.line + "\n");
    ToolRun r = RunTool("map check '" + src + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(src + ":"), std::string::npos) << r.err;
    EXPECT_LT(r.err.size(), 2000u) << "each error once";
  }
  // A steep ramp that is meant as one compiles.
  MapFolderFixture f;
  std::string src = f.Map(std::string(Floor) + "ramp 0 0 2 1 0 2 +z tex=stone steep\n");
  EXPECT_EQ(RunTool("map check '" + src + "'").status, 0);
}

TEST(MapCompiler, AMapHoldsTenTextures) {
  MapFolderFixture f;
  std::string lines = Floor;
  for (int t = 0; t < 10; t++) {
    lines += "texture t" + std::to_string(t) + " t" + std::to_string(t) + ".bmp 1 2 3 2\n";
    lines += "box " + std::to_string(t * 2) + " 0 0 " + std::to_string(t * 2 + 1) + " 1 1 tex=t" + std::to_string(t) + "\n";
  }
  ToolRun r = RunTool("map check '" + f.Map(lines) + "'");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("at most 10 textures"), std::string::npos) << r.err;
}

namespace {

const std::string MissionMap = std::string(Floor) + "box 10 0 -2 11 3 2 tex=stone\n";  // a wall east of the middle

const char FullMission[] =
    "title TEST mission\n"
    "sky 2\n"
    "briefing\n"
    "  Hello there.\n"
    "\n"
    "  Second paragraph.\n"
    "end\n"
    "message hi \"Hi.\"\n"
    "message bye \"Bye.\"\n"
    "player at 0 0 face 90 type blue_mp5\n"
    "enemy guard at 5 5 type green_ak47 path round\n"
    "enemy scout at -5 5 type 3 path forked\n"
    "friend pal at -5 0 type police path trail\n"
    "character hostage at 8 -8 type woman team 1 path held\n"
    "enemy idle at -8 -8 face 45 type green_ak47\n"
    "weapon MP5 at 1 1 rounds 45\n"
    "weapon M4/AK47 at 2 2\n"
    "article can tin at 3 3\n"
    "path round loop\n"
    "  walk 5 5\n"
    "  there: wait 5 -5 face 180\n"
    "end\n"
    "path forked\n"
    "  run -5 5\n"
    "  fork round there\n"
    "end\n"
    "path trail\n"
    "  follow player\n"
    "end\n"
    "path held\n"
    "  cell: stand 8 -8 face 270\n"
    "  follow player\n"
    "end\n"
    "script\n"
    "  near player 8 -8\n"
    "  switch cell\n"
    "  join hostage\n"
    "  message hi\n"
    "  wait 3\n"
    "  dead guard\n"
    "  destroyed tin\n"
    "  success\n"
    "end\n"
    "script\n"
    "  dead pal\n"
    "  failure\n"
    "end\n";

// The index of the point that carries identifier `id` as read, or -1.
int PointWithId(const std::vector<PointRecord>& r, int id) {
  for (size_t i = 0; i < r.size(); i++)
    if (r[i].p4 == id) return static_cast<int>(i);
  return -1;
}

}  // namespace

TEST(MissionCompiler, LinesBecomePointsThatReferToEachOther) {
  MapFolderFixture f;
  f.Map(MissionMap);
  std::string src = f.Mission("test", FullMission);
  std::string out = f.dir.path + "/out";
  ToolRun r = RunTool("mission build '" + src + "' '" + out + "' --briefing '" + out + "/pictures'");
  ASSERT_EQ(r.status, 0) << r.err;

  std::string bytes;
  ASSERT_TRUE(ReadFile(out + "/test.pd1", bytes));
  FILE* file = fopen((out + "/test.pd1").c_str(), "rb");
  ASSERT_NE(file, nullptr);
  std::vector<PointRecord> rec(MaxMapPoints);
  int n = ReadPointRecords(file, rec.data(), MaxMapPoints, nullptr);
  fclose(file);
  rec.resize(n);
  // Identifiers are all different, the player's is 0, the scripts' -100 and -110.
  for (int i = 0; i < n; i++)
    for (int j = i + 1; j < n; j++) EXPECT_NE(rec[i].p4, rec[j].p4) << i << " " << j;
  int player = PointWithId(rec, 0);
  ASSERT_GE(player, 0);
  EXPECT_EQ(rec[player].type, PointCharacter);
  EXPECT_FLOAT_EQ(rec[player].angle, 90 * 3.14159265f / 180);
  EXPECT_NE(PointWithId(rec, -100), -1);
  EXPECT_NE(PointWithId(rec, -110), -1);
  EXPECT_EQ(PointWithId(rec, -120), -1);

  SetMapPoints(rec.data(), n);
  auto typeOf = [&](int i) { return PointValid(i) ? MapPoints[i].type : -99; };
  // Characters in the order written: player, guard, scout, pal, hostage, idle.
  std::vector<int> chars;
  for (int i = 0; i < n; i++)
    if (MapPoints[i].type == PointCharacter) chars.push_back(i);
  ASSERT_EQ(chars.size(), 6u);
  EXPECT_EQ(chars[0], player);
  const MapPoint& guard = MapPoints[chars[1]];
  const MapPoint& def = MapPoints[guard.p2];
  EXPECT_EQ(def.type, 0);
  EXPECT_EQ(def.p2, 3);  // green_ak47
  EXPECT_EQ(def.p3, 1);  // enemies are team 1
  EXPECT_EQ(MapPoints[MapPoints[chars[4]].p2].p3, 1);  // the hostage's own team
  // The guard's loop: walk, then wait, then back to the walk.
  const MapPoint& walk = MapPoints[guard.p3];
  EXPECT_EQ(walk.type, PointPath);
  EXPECT_EQ(walk.p2, 0);
  const MapPoint& wait = MapPoints[walk.p3];
  EXPECT_EQ(wait.p2, 5);
  EXPECT_EQ(wait.p3, guard.p3);
  // The scout runs, then forks to the loop's start or its labelled wait.
  const MapPoint& run = MapPoints[MapPoints[chars[2]].p3];
  EXPECT_EQ(run.p2, 1);
  const MapPoint& fork = MapPoints[run.p3];
  EXPECT_EQ(fork.type, PointFork);
  EXPECT_EQ(fork.p2, guard.p3);
  EXPECT_EQ(fork.p3, walk.p3);
  // Followers follow the player's point.
  const MapPoint& follow = MapPoints[MapPoints[chars[3]].p3];
  EXPECT_EQ(follow.p2, 3);
  EXPECT_EQ(follow.p3, player);
  // A character without a path guards where it stands.
  const MapPoint& idle = MapPoints[chars[5]];
  const MapPoint& post = MapPoints[idle.p3];
  EXPECT_EQ(post.p2, 4);
  EXPECT_EQ(post.x, idle.x);
  EXPECT_EQ(post.z, idle.z);
  // Weapons and the article.
  int w = -1, choice = -1, art = -1;
  for (int i = 0; i < n; i++) {
    if (MapPoints[i].type == PointWeapon) w = i;
    if (MapPoints[i].type == PointWeaponChoice) choice = i;
    if (MapPoints[i].type == PointArticle) art = i;
  }
  ASSERT_GE(w, 0);
  EXPECT_EQ(MapPoints[w].p2, 1);
  EXPECT_EQ(MapPoints[w].p3, 45);
  ASSERT_GE(choice, 0);
  EXPECT_EQ(MapPoints[choice].p2, 9);
  EXPECT_EQ(MapPoints[choice].p3, 10);
  ASSERT_GE(art, 0);
  EXPECT_EQ(MapPoints[art].p2, 0);
  EXPECT_EQ(MapPoints[art].p3, 1);  // dropped onto the ground

  // The first script, step by step.
  int at = ScriptCursor[0];
  const int expect[] = {PointWaitNear, PointSwitchPath, PointJoinTeam, PointMessage, PointWaitTime,
                        PointWaitDead, PointWaitDestroyed, PointSuccess};
  for (int type : expect) {
    ASSERT_EQ(typeOf(at), type);
    const MapPoint& p = MapPoints[at];
    // What each step waits for or acts on.
    int subject = type == PointWaitNear ? player
                  : type == PointJoinTeam ? chars[4]
                  : type == PointMessage ? 0
                  : type == PointWaitTime ? 3
                  : type == PointWaitDead ? chars[1]
                  : type == PointWaitDestroyed ? art
                  : -1;
    if (subject >= 0) {
      EXPECT_EQ(p.p2, subject) << type;
    }
    if (type == PointSwitchPath) {
      EXPECT_EQ(MapPoints[p.p2].p2, 2);  // the hostage's stand
    }
    if (type != PointSuccess) at = p.p3;
  }
  EXPECT_EQ(typeOf(ScriptCursor[1]), PointWaitDead);
  EXPECT_EQ(typeOf(MapPoints[ScriptCursor[1]].p3), PointFailure);

  // Messages one a line; the briefing as the game reads it, CR LF.
  std::string msg, txt;
  ASSERT_TRUE(ReadFile(out + "/test.msg", msg));
  EXPECT_EQ(msg, "Hi.\nBye.\n");
  ASSERT_TRUE(ReadFile(out + "/test.txt", txt));
  EXPECT_EQ(txt, "map3_test\r\n!\r\n2\r\nHello there.\r\n\r\nSecond paragraph.\r\n");
  // The plan picture is a 160 x 150 bitmap the game can read.
  ImageArgb plan;
  ASSERT_TRUE(ImageLoadFile((out + "/pictures/map3_test.bmp").c_str(), &plan));
  EXPECT_EQ(plan.width, 160);
  EXPECT_EQ(plan.height, 150);
}

TEST(MissionCompiler, ErrorsNameTheFileAndLine) {
  struct Case {
    const char* change;  // a line replaced or added
    const char* says;
    int line;
  } cases[] = {
      {"enemy guard at 5 5 type green_ak47 path nowhere", "nothing is named 'nowhere'", 11},
      {"enemy guard at 10.5 0 type green_ak47 path round", "lies inside a block", 11},
      {"enemy guard at 9.8 0 type green_ak47 path round", "closer than 0.3 to a wall", 11},
      {"enemy guard at 15 0 type green_ak47 path round", "is blocked", 11},
      {"enemy guard at 5 5 type giant path round", "no character type 'giant'", 11},
      {"weapon LASER at 1 1", "no weapon 'LASER'", 16},
      {"  message nobody", "no message named 'nobody'", 38},
      {"  Hello there, this line is far too long for the page.", "fit beside the pictures", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    MapFolderFixture f;
    f.Map(MissionMap);
    // Put the change on its line of the full mission.
    std::string text = FullMission, out;
    int line = 1;
    size_t start = 0;
    while (line < c.line) start = text.find('\n', start) + 1, line++;
    size_t end = text.find('\n', start);
    text = text.substr(0, start) + c.change + text.substr(end);
    std::string src = f.Mission("test", text);
    ToolRun r = RunTool("mission check '" + src + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(src + ":" + std::to_string(c.line) + ":"), std::string::npos) << r.err;
  }
  // Whole-mission faults: no player, a script that never ends.
  MapFolderFixture f;
  f.Map(MissionMap);
  std::string text = FullMission;
  text.replace(text.find("player at"), 6, "friend boss");
  ToolRun r = RunTool("mission check '" + f.Mission("a", text) + "'");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("no player"), std::string::npos) << r.err;
  text = FullMission;
  text.replace(text.find("  failure\n"), 10, "  wait 1\n");
  r = RunTool("mission check '" + f.Mission("b", text) + "'");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("ends in success or failure"), std::string::npos) << r.err;
}

TEST(MissionCompiler, TheExampleInTheReadmeCompiles) {
  std::string readme;
  ASSERT_TRUE(ReadFile(Source() + "/content/world/README.md", readme));
  auto block = [&](const std::string& from, const std::string& to) {
    size_t a = readme.find(from), b = readme.find(to, a + 1);
    EXPECT_NE(a, std::string::npos) << from;
    std::string out, line;
    std::istringstream in(readme.substr(a, b - a));
    while (std::getline(in, line))
      if (line.compare(0, 4, "    ") == 0) out += line.substr(4) + "\n";
    return out;
  };
  MapFolderFixture f;
  std::string table;
  ASSERT_TRUE(ReadFile(Source() + "/content/world/textures.txt", table));
  WriteFile(f.dir.path + "/textures.txt", table);
  f.Map(block("`map20/blocks.map`:", "`map20/ext.mis`:"));
  std::string src = f.Mission("ext", block("`map20/ext.mis`:", "## Map sources"));
  ToolRun r = RunTool("mission check '" + src + "'");
  EXPECT_EQ(r.status, 0) << r.err;
}

// A body falls about two units backwards: a character with a wall or a drop
// closer than that behind it is built, with a warning that names a facing
// with room.  The wall east of the middle stands at x 10 to 11, z -2 to 2.
TEST(MissionCompiler, WarnsOfAWallOrADropBehindAStandingCharacter) {
  struct Case {
    const char* line;
    const char* says;  // nullptr: no warning
    int at;            // the line warned about
  } cases[] = {
      {"enemy idle at 8.7 0 face 270 type green_ak47", "a wall 1.5 behind it", 15},
      {"enemy idle at 8.7 0 face 90 type green_ak47", nullptr, 0},   // the wall ahead
      {"enemy idle at 8.7 0 face 180 type green_ak47", nullptr, 0},  // beside it, not behind
      {"enemy idle at -8 -18.7 type green_ak47", "a wall 1.5 behind it", 15},  // facing 0 unless given
      {"enemy idle at 5 0 face 270 type green_ak47 path post\npath post\n  guard 8.7 1 face 270\nend",
       "guard at 8.7 1 facing 270: a wall", 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    MapFolderFixture f;
    f.Map(MissionMap);
    std::string text = FullMission;
    size_t at = text.find("enemy idle at -8 -8 face 45 type green_ak47\n");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::strlen("enemy idle at -8 -8 face 45 type green_ak47\n"), std::string(c.line) + "\n");
    std::string src = f.Mission("back", text);
    ToolRun r = RunTool("mission check '" + src + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    if (!c.says) {
      EXPECT_EQ(r.err.find("warning:"), std::string::npos) << r.err;
      continue;
    }
    EXPECT_NE(r.err.find(src + ":" + std::to_string(c.at) + ": warning: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("has room"), std::string::npos) << r.err;
  }
  // A drop: a character on a block's edge with its back to the edge.
  MapFolderFixture f;
  f.Map(MissionMap + "box -15 0 -15 -10 2 -10 tex=stone\n");
  std::string text = FullMission;
  text.replace(text.find("enemy idle at -8 -8 face 45"), std::strlen("enemy idle at -8 -8 face 45"),
               "enemy idle at -10.8 -12.5 level 2 face 270");
  ToolRun r = RunTool("mission check '" + f.Mission("drop", text) + "'");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("a drop 1.0 behind it"), std::string::npos) << r.err;
}
