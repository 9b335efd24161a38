// The movie run as a user has it on a copy of the demo installation: yes on the movie offer, the
// movies unpacked into the CD-ROM version's directory, the game, and the after-game run that gives
// the parked savegames their names back.
#include <gtest/gtest.h>

#include "demo_copy.h"

namespace cycle {
namespace {

using test_support::ReadFile;
using test_support::WriteFile;
using Names = std::vector<std::string>;

TEST(MovieCycle, TheMovieRunPutsTheSavegamesBackAndLeavesThoseItMade) {
  DemoCopy demo;
  demo.SetIni("seperate_savegames", "off");  // the CD-ROM version's savegames lie in its directory
  demo.SetIni("autouse_game.dat", "1");
  WriteFile(demo.D("HH\\HHCD") / "SAVEGAME.000", "the player's own");
  WriteFile(demo.D("HH\\HHCD") / "SAVEGAME.SAV", "saved too");
  // A member already there is left as it is, and nothing waits for an answer about it.
  WriteFile(demo.D("HH\\HHCD") / "MOVIE2.VQA", "installed before");

  RunResult run = demo.Run("zantolix.bat", {}, {"key c", "wait 30", "key y"});

  ASSERT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(Lines(ReadFile(demo.D("HHGAME.LOG"))), (Names{"cwd=D:\\HH\\HHCD args= "}));
  EXPECT_EQ(FilesIn(demo.D("HH\\HHCD"), "SAVEGAME"), (Names{"SAVEGAME.000", "SAVEGAME.SAV"}));
  EXPECT_EQ(ReadFile(demo.D("HH\\HHCD\\SAVEGAME.000")), "the player's own");
  EXPECT_EQ(FilesIn(demo.D("HH\\HHCD"), "ZANTOLIX"), Names{});
  EXPECT_EQ(FilesIn(demo.D("HH\\HHCD"), "MOVIE"), (Names{"MOVIE1.VQA", "MOVIE2.VQA"}));
  EXPECT_EQ(ReadFile(demo.D("HH\\HHCD\\MOVIE2.VQA")), "installed before");
  EXPECT_EQ(FilesIn(demo.D("HH\\HHCD"), "README"), Names{});
  EXPECT_FALSE(fs::exists(demo.C("ZANTOLIX\\HHCRASH.HHX")));
  Names bat = Lines(ReadFile(demo.C("ZANTOLIX\\ZANTOLIX.BAT")));
  ASSERT_GT(bat.size(), 6u);
  EXPECT_EQ(bat[6], "zantolix.exe printbar C:\\ZANTOLIX HHM cd D:\\");
}

}  // namespace
}  // namespace cycle
