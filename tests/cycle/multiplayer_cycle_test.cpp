// The multiplayer game over whole cycles on a copy of the demo installation: the setup's options on
// the game line and in ZANTOLIX.SYS, and where the game's savegames are kept between games.
#include <gtest/gtest.h>

#include "demo_copy.h"
#include "kill_sweep.h"

namespace cycle {
namespace {

using test_support::ReadFile;
using Names = std::vector<std::string>;

// The demo with the game data and the map collection fixed: the side screen follows the movie offer,
// and the setup the side screen.
struct MultiplayerDemo : DemoCopy {
  MultiplayerDemo() {
    SetIni("autouse_game.dat", "1");
    SetIni("autouse_multiplayermap_collection", "1");
  }
};

// The CD-ROM version, no movies, the multiplayer game, then `setup` on its setup screen.
Names OnTheSetup(const Names& setup) {
  Names keys = {"key c", "wait 30", "key n", "wait 30", "key m", "wait 30"};
  keys.insert(keys.end(), setup.begin(), setup.end());
  return keys;
}

Names Backspaces() { return {"key Backspace", "key Backspace", "key Backspace", "key Backspace", "key Backspace"}; }

// A socket field emptied with Backspace counts as 0: in the defaults (a digit typed and taken back,
// then d, then exit) and on the game line (Enter in the field starts the game).
TEST(MultiplayerCycle, AnEmptiedSocketCountsAsZero) {
  MultiplayerDemo demo;
  Names marked = Backspaces();
  marked.insert(marked.end(), {"key 5", "key Backspace", "wait 5", "key d", "wait 10", "key Alt+X"});
  RunResult exited = demo.Run("zantolix.bat", {}, OnTheSetup(marked));
  EXPECT_EQ(exited.status, 100) << exited.out << exited.err;
  EXPECT_TRUE(HasLinesInOrder(ReadFile(demo.C("ZANTOLIX\\ZANTOLIX.SYS")), {"#socket=0"}));

  Names launched = Backspaces();
  launched.push_back("key Enter");
  RunResult run = demo.Run("zantolix.bat", {}, OnTheSetup(launched));
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(Lines(ReadFile(demo.D("HHGAME.LOG"))), (Names{"cwd=D:\\HH\\HHCD args= -SOCKET 0 -MESSAGES -o"}));
}

// The multiplayer game's savegames are kept apart, in the map collections' directory, as the sides'
// are in theirs: the next start asks nothing about them, the next multiplayer game has them again,
// and they come back with its new one (packed, as the savegames are stored).
TEST(MultiplayerCycle, TheGamesSavegamesAreKeptForTheNextMultiplayerGame) {
  MultiplayerDemo demo;
  for (int game = 1; game <= 2; ++game) {
    SCOPED_TRACE("game " + std::to_string(game));
    RunResult run = demo.Run("zantolix.bat", {}, OnTheSetup({"key Enter"}));
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.out.find("Savegames exist"), std::string::npos) << run.out;
    EXPECT_EQ(FilesIn(demo.D("HH\\HHCD"), "SAVEGAME"), Names{});
    EXPECT_EQ(FilesIn(demo.D("HH\\HHCD"), "INPLAY"), Names{});
  }
  EXPECT_EQ(GameRuns(demo), 2u);
  EXPECT_EQ(FilesIn(demo.D("HH\\MPCOLL")), Names{"SAVEGAME.ZIP"});
  fs::path archive = demo.D("HH\\MPCOLL\\SAVEGAME.ZIP");
  EXPECT_EQ(ZipMembers(archive), (Names{"SAVEGAME.000", "SAVEGAME.001"}));
  for (const char* member : {"SAVEGAME.000", "SAVEGAME.001"})
    EXPECT_EQ(ZipMemberText(archive, member), "Harrow & Hold savegame, played in D:\\HH\\HHCD\r\n");
  // The sides' savegames are as they were.
  for (const char* side : {"GDI", "NOD", "COV"})
    EXPECT_EQ(ZipMembers(demo.D(std::string("HH\\SIDES\\") + side + "\\SAVEGAME.ZIP")),
              (Names{"SAVEGAME.000", "SAVEGAME.001"}));
}

}  // namespace
}  // namespace cycle
