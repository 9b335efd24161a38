// The movie run as a user has it on a copy of the demo installation: yes on the movie offer, the
// movies unpacked into the CD-ROM version's directory, the game, and the after-game run that gives
// the parked savegames their names back.
#include <gtest/gtest.h>
#include <sys/xattr.h>

#include <algorithm>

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

// Nothing is parked, and no movie installed, when the after-game run would give a file a wrong name:
// a ZANTOLIX.* file of the player's (savegames or not), or a hidden savegame that REN passes over. The
// error screen says which, and every file keeps its name.
TEST(MovieCycle, ParkingThatWouldMisnameAFileStopsBeforeAnythingChanges) {
  struct Case {
    std::string name;
    Names files;  // in the CD-ROM version's directory; "*" marks a hidden one
    std::string message;
  };
  for (const Case& c :
       {Case{"ZantolixFileWithoutSavegames", {"ZANTOLIX.CFG"}, "while a file ZANTOLIX.* is in your CD-ROM"},
        Case{"HiddenSavegame", {"*SAVEGAME.000", "SAVEGAME.001"}, "one of them kept its name"}}) {
    SCOPED_TRACE(c.name);
    DemoCopy demo;
    demo.SetIni("seperate_savegames", "off");
    demo.SetIni("autouse_game.dat", "1");
    Names names;
    for (std::string file : c.files) {
      bool hidden = file[0] == '*';
      if (hidden) file.erase(0, 1);
      fs::path path = demo.D("HH\\HHCD") / file;
      WriteFile(path, "the player's " + file);
      if (hidden) {
        ASSERT_EQ(setxattr(path.c_str(), "user.DOSATTRIB", "0x2", 3, 0), 0);
      }
      names.push_back(file);
    }
    std::sort(names.begin(), names.end());

    RunResult run = demo.Run("zantolix.bat", {}, {"key c", "wait 30", "key y"});

    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
    Names left;
    for (const char* prefix : {"SAVEGAME", "ZANTOLIX"})
      for (const std::string& name : FilesIn(demo.D("HH\\HHCD"), prefix)) left.push_back(name);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, names);
    for (const std::string& name : names) EXPECT_EQ(ReadFile(demo.D("HH\\HHCD") / name), "the player's " + name);
    EXPECT_EQ(FilesIn(demo.D("HH\\HHCD"), "MOVIE"), Names{});
    EXPECT_FALSE(fs::exists(demo.D("HHGAME.LOG")));
  }
}

// The movie run with the player's savegames in the CD-ROM version's directory, cut off at each file
// change that parks them, gives them back or removes a marker, then started again as the user does:
// every savegame comes back with its content, and nothing stays parked.
TEST(MovieCycle, ACutWhileTheSavegamesAreParkedOrComeBackLosesNone) {
  const Names script = {"key c", "wait 30", "key y"};
  auto prepare = [](const DemoCopy& demo) {
    demo.SetIni("seperate_savegames", "off");
    demo.SetIni("autouse_game.dat", "1");
    WriteFile(demo.D("HH\\HHCD") / "SAVEGAME.000", "the player's own");
    WriteFile(demo.D("HH\\HHCD") / "SAVEGAME.SAV", "saved too");
  };
  std::vector<long> points;
  {
    DemoCopy demo;
    prepare(demo);
    fs::path log = demo.root() / "kill.log";
    RunResult run =
        demo.Run("zantolix.bat", {}, script,
                 {"HOSTDOS_KILL_COUNTER=" + (demo.root() / "kill.count").string(), "HOSTDOS_KILL_LOG=" + log.string()});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    for (const std::string& line : Lines(ReadFile(log))) {
      std::string upper = line;
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      for (const char* name : {"SAVEGAME", "ZANTOLIX.0", "ZANTOLIX.SAV", "HHCRASH", "HHM."})
        if (upper.find(name) != std::string::npos) {
          points.push_back(std::stol(line));
          break;
        }
    }
  }
  ASSERT_GT(points.size(), 6u);
  for (long point : points) {
    SCOPED_TRACE("kill point " + std::to_string(point));
    DemoCopy demo;
    prepare(demo);
    demo.Run(
        "zantolix.bat", {}, script,
        {"HOSTDOS_KILL_COUNTER=" + (demo.root() / "kill.count").string(), "HOSTDOS_KILL_AT=" + std::to_string(point)});
    RunResult next = demo.Run("zantolix.bat", {}, script);
    EXPECT_EQ(next.status, 0) << next.out;
    EXPECT_EQ(FilesIn(demo.D("HH\\HHCD"), "SAVEGAME"), (Names{"SAVEGAME.000", "SAVEGAME.SAV"}));
    EXPECT_EQ(ReadFile(demo.D("HH\\HHCD\\SAVEGAME.000")), "the player's own");
    EXPECT_EQ(ReadFile(demo.D("HH\\HHCD\\SAVEGAME.SAV")), "saved too");
    EXPECT_EQ(FilesIn(demo.D("HH\\HHCD"), "ZANTOLIX"), Names{});
    EXPECT_EQ(FilesIn(demo.D("HH\\HHCD"), "HHM."), Names{});
  }
}

}  // namespace
}  // namespace cycle
