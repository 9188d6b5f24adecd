// What a player's add-on can name besides ordinary files: FIFOs, devices,
// sockets, folders.  None of them may hold up the game; each reads as a
// missing file.  A watchdog ends the test process if a read or open never
// returns, which is the fault these tests look for.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "app/briefing_load.h"
#include "app/flow.h"
#include "core/config.h"
#include "core/game.h"
#include "data/mission_catalogue.h"
#include "mission_fixtures.h"
#include "platform/gfx_recording.h"
#include "platform/image.h"
#include "platform/os.h"
#include "platform/xmesh.h"
#include "render/device.h"
#include "render/map_buffers.h"
#include "render/meshes.h"
#include "world/addons.h"
#include "world/articles.h"
#include "world/blockmap.h"
#include "world/briefing.h"
#include "world/points.h"
#include "world/text_lines.h"

namespace {

// Ends the process (SIGALRM) when the test has not finished in time.
struct Watchdog {
  Watchdog() { alarm(30); }
  ~Watchdog() { alarm(0); }
};

void MakeFifo(const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << path; }

void MakeSocket(const std::string& path) {
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  std::snprintf(a.sun_path, sizeof a.sun_path, "%s", path.c_str());
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  close(fd);  // the socket file stays
}

void MakeLink(const std::string& target, const std::string& path) {
  ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0) << path;
}

bool Opens(const char* path, const char* mode = "r") {
  FILE* f = OsOpenFile(path, mode);
  if (f) std::fclose(f);
  return f != nullptr;
}

struct SpecialFiles : ::testing::Test {
  mfix::ScratchDir dir;
  Watchdog watchdog;
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(mfix::UseHeadlessDisplay());
    Running = 1;
    AddonListShown = 0;
    GameState = MissionSelect;
  }
  void TearDown() override {
    ReleaseDisplay();
    GfxUseGl();
  }
};

TEST_F(SpecialFiles, OnlyRegularFilesOpen) {
  mfix::WriteText("addon/plain.txt", "text\n");
  mfix::MakeDirs("addon/folder");
  MakeFifo("addon/fifo");
  MakeSocket("addon/socket");
  MakeLink("plain.txt", "addon/to_plain");
  MakeLink("fifo", "addon/to_fifo");
  MakeLink("/dev/zero", "addon/to_zero");
  struct Case {
    const char* path;
    bool opens;
  } cases[] = {
      {"addon/plain.txt", true},
      {".\\ADDON\\Plain.TXT", true},  // as a Windows add-on names it
      {"addon/to_plain", true},
      {"addon/folder", false},
      {"addon/fifo", false},
      {".\\addon\\FIFO", false},
      {"addon/to_fifo", false},
      {"addon/socket", false},
      {"addon/to_zero", false},
      {"/dev/zero", false},
      {"/dev/null", false},
      {"addon/missing", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Opens(c.path), c.opens) << c.path;
  // Reading is all it does: a write mode opens nothing and leaves the file be.
  EXPECT_FALSE(Opens("addon/plain.txt", "w"));
  EXPECT_FALSE(Opens("addon/plain.txt", "r+"));
  EXPECT_FALSE(Opens("addon/new.txt", "w"));
  EXPECT_EQ(access("addon/new.txt", F_OK), -1);
  FILE* f = std::fopen("addon/plain.txt", "r");
  char line[16] = {};
  ASSERT_NE(f, nullptr);
  EXPECT_NE(std::fgets(line, sizeof line, f), nullptr);
  std::fclose(f);
  EXPECT_STREQ(line, "text\n");
  // The picture and model loaders go through the same open.
  ImageArgb image;
  XMeshData mesh;
  for (const char* path : {"addon/fifo", "/dev/zero", "addon/folder"}) {
    EXPECT_FALSE(ImageLoadFile(path, &image)) << path;
    EXPECT_FALSE(XMeshLoadFile(path, &mesh)) << path;
  }
}

// ---- lines without an end ----

TEST(TextLineLimit, ALineWithoutEndStopsTheFileAfterTheLimit) {
  Watchdog watchdog;
  std::string endless(100000, 'x');
  FILE* f = fmemopen(endless.data(), endless.size(), "r");
  char line[32];
  EXPECT_EQ(ReadTextLine(f, line, sizeof line), 1);
  EXPECT_EQ(std::string(line), std::string(31, 'x'));
  EXPECT_EQ(ReadTextLine(f, line, sizeof line), 0);  // read no further
  std::fclose(f);

  // Under the limit a long line is still skipped to its end, in step.
  std::string text = std::string(TextLineByteLimit - 100, 'y') + "\r\nnext\n";
  f = fmemopen(text.data(), text.size(), "r");
  EXPECT_EQ(ReadTextLine(f, line, sizeof line), 1);
  EXPECT_EQ(ReadTextLine(f, line, sizeof line), 1);
  EXPECT_STREQ(line, "next\n");
  std::fclose(f);
}

// The readers themselves end on a stream that never ends and cannot seek to
// its end, opened here past the game's own open.
TEST(TextLineLimit, ReadersEndOnAnEndlessStream) {
  Watchdog watchdog;
  static MissionInfo info;
  static CustomObject object;
  static CatalogueBriefing briefing;
  const std::function<void(FILE*)> readers[] = {
      [](FILE* f) { ReadMissionInfo(f, &info); },
      [](FILE* f) { ReadCustomObject(f, &object); },
      [](FILE* f) { ReadCatalogueBriefing(f, &briefing); },
      [](FILE* f) { ReadMessageFile(f); },
      [](FILE* f) {
        char line[256];
        for (int i = 0; i < 10; i++) ReadTextLine(f, line, sizeof line);
      },
  };
  for (const auto& read : readers) {
    FILE* f = std::fopen("/dev/zero", "rb");
    ASSERT_NE(f, nullptr);
    read(f);
    std::fclose(f);
  }
  EXPECT_STREQ(info.title, "");
  EXPECT_STREQ(object.model, "");
}

// ---- the add-on list and the briefing ----

const char kBmp[] =
    "BM\x46\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x01\0\0\0\x01\0\0\0\x01\0\x18\0\0\0\0\0"
    "\x04\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x10\x20\x30\0";

void WriteBmp(const std::string& path) {
  mfix::WriteBytes(path, std::vector<uint8_t>(kBmp, kBmp + sizeof kBmp - 1));
}

TEST_F(SpecialFiles, AddonScanSkipsWhatIsNotAFile) {
  mfix::WriteText("addon/good.mif", "Good\nT\nb\np\n0\n0\n!\npic\n!\n");
  MakeFifo("addon/x.mif");
  MakeSocket("addon/s.mif");
  MakeLink("/dev/zero", "addon/zero.mif");
  MakeLink("x.mif", "addon/y.mif");
  mfix::MakeDirs("addon/dir.mif");
  ScanAddons();
  ASSERT_EQ(AddonCount, 1);
  EXPECT_STREQ(AddonNames[0], "Good");
  EXPECT_EQ(OsHeadlessMessageBoxCount(), 0);
}

// A briefing whose pictures, custom object, or the model, texture and sound
// that object names, are each one of the special files: the briefing shows
// with the text, the game goes on, and what did not load stays empty.
TEST_F(SpecialFiles, BriefingGoesOnPastSpecialPicturesAndObjects) {
  std::string model = std::string(SELKHAR_STAGE) + "/data/article/can.x";
  WriteBmp("addon/pic.bmp");
  WriteBmp("addon/tex.bmp");
  MakeFifo("addon/fifo");
  MakeLink("/dev/zero", "addon/zero");
  auto object = [&](const std::string& m, const std::string& t, const std::string& s) {
    mfix::WriteText("addon/obj.txt", m + "\n" + t + "\n20\n5\n" + s + "\n1\n");
  };
  struct Case {
    const char* what;
    std::string objectLine, picture1, picture2, model, texture, sound;
    bool modelLoads, textureLoads, picture1Loads;
  } cases[] = {
      {"all regular", "addon/obj.txt", "addon/pic.bmp", "addon/pic.bmp", model, "addon/tex.bmp",
       "addon/hit.wav", true, true, true},
      {"object is /dev/zero", "/dev/zero", "addon/pic.bmp", "!", model, "", "", false, false, true},
      {"object is a FIFO", "addon/fifo", "addon/pic.bmp", "!", model, "", "", false, false, true},
      {"object names a link to /dev/zero", "addon/zero", "addon/pic.bmp", "!", model, "", "", false,
       false, true},
      {"pictures are a FIFO and /dev/zero", "!", "addon/fifo", "/dev/zero", model, "", "", false,
       false, false},
      {"model is a FIFO", "addon/obj.txt", "addon/pic.bmp", "!", "addon/fifo", "addon/tex.bmp",
       "addon/hit.wav", false, true, true},
      {"texture and sound are a FIFO", "addon/obj.txt", "addon/pic.bmp", "!", model, "addon/fifo",
       "addon/fifo", true, false, true},
      {"model, texture and sound are /dev/zero", "addon/obj.txt", "addon/pic.bmp", "!", "/dev/zero",
       "/dev/zero", "/dev/zero", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An object line of "!" keeps the object before it: start from none.
    LoadAddonArticle("addon/none");
    ReleaseTextureSlot(BriefingPicture1Slot);
    ReleaseTextureSlot(BriefingPicture2Slot);
    object(c.model, c.texture, c.sound);
    mfix::WriteText("addon/m.mif", "M\nTitle\nb\np\n2\n0\n" + c.objectLine + "\n" + c.picture1 +
                                       "\n" + c.picture2 + "\nGo in.\n");
    ScanAddons();
    ASSERT_EQ(AddonCount, 1);
    Running = 1;
    AddonListShown = 1;
    CurrentMission = 0;
    GameState = MissionSelect;
    LoadBriefing();
    EXPECT_EQ(Running, 1);
    EXPECT_EQ(GameState, Briefing);
    EXPECT_STREQ(AddonTitle, "Title");
    EXPECT_STREQ(BriefingText, "Go in.\n");
    EXPECT_EQ(SkyIndex, 2);
    EXPECT_EQ(MeshSlots[AddonArticleMeshSlot].vertices != nullptr, c.modelLoads);
    EXPECT_EQ(TextureSlots[AddonArticleTextureSlot] != nullptr, c.textureLoads);
    EXPECT_EQ(TextureSlots[BriefingPicture1Slot] != nullptr, c.picture1Loads);
    EXPECT_EQ(TextureSlots[BriefingPicture2Slot] != nullptr, c.picture2 == "addon/pic.bmp");
    EXPECT_EQ(OsHeadlessMessageBoxCount(), 0);
  }
}

// The files a mission cannot do without: a special one is reported exactly
// as a missing one.
TEST_F(SpecialFiles, MandatoryFilesThatAreSpecialReportLikeMissingOnes) {
  struct Case {
    const char* what;
    std::function<void()> load;
    const char* message;
  } cases[] = {
      {"catalogue briefing",
       [] {
         const MissionEntry& m = MissionCatalogue[3];
         mfix::MakeDirs(m.mapDir);
         MakeFifo(std::string(m.mapDir) + m.pointName + ".txt");
         AddonListShown = 0;
         CurrentMission = 3;
         LoadBriefing();
       },
       "briefing data open failed"},
      {"add-on file become a FIFO after the scan",
       [] {
         mfix::WriteText("addon/late.mif", "Late\n");
         ScanAddons();
         ASSERT_EQ(unlink("addon/late.mif"), 0);
         MakeFifo("addon/late.mif");
         AddonListShown = 1;
         CurrentMission = 0;
         LoadBriefing();
       },
       "briefing data open failed"},
      {"block file", [] { LoadBlockMap("", "/dev/zero"); }, "block data open failed"},
      {"point file",
       [] {
         MakeFifo("points.pd1");
         LoadMissionPoints("", "points.pd1");
       },
       "point data open failed"},
      {"settings", [] { ReadConfig("/dev/zero"); }, "config data open failed"},
  };
  int boxes = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Running = 1;
    c.load();
    ASSERT_EQ(OsHeadlessMessageBoxCount(), boxes + 1);
    EXPECT_STREQ(OsHeadlessMessageBoxCaption(boxes), "error");
    EXPECT_STREQ(OsHeadlessMessageBoxText(boxes), c.message);
    boxes++;
  }
}

// The message file beside a point file is optional: a special one is none.
TEST_F(SpecialFiles, MessageFileThatIsAFifoIsNoMessages) {
  mfix::WriteBytes("m.pd1", mfix::PointFile({}));
  MakeFifo("m.msg");
  std::strcpy(MissionMessage[0], "old");
  LoadMissionPoints("", "m.pd1");
  EXPECT_EQ(Running, 1);
  EXPECT_STREQ(MissionMessage[0], "");
  EXPECT_EQ(OsHeadlessMessageBoxCount(), 0);
}

}  // namespace
