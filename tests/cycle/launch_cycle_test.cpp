// The whole cycle as a user runs it: `hostdos run -- zantolix.bat` on a copy of the demo installation.
// The menu run launches (the user picks the version, the other screens take their first choices),
// the batch file that the launcher rewrote runs the stand-in game and the after-game run; a game that
// dies leaves the crash marker, and the next zantolix.bat repairs and shows the menus again.
#include <gtest/gtest.h>

#include "demo_copy.h"

namespace cycle {
namespace {

using test_support::ReadFile;
using test_support::WriteFile;
using Names = std::vector<std::string>;

// The user's choices: the version, no to the movies (offered for the CD-ROM version), the default game
// data, gdi.
const Names kChooseCdRom = {"key c", "wait 30", "key n", "wait 30", "key Enter", "wait 30", "key g"};
const Names kChooseHardDisk = {"key h", "wait 30", "key Enter", "wait 30", "key g"};

Names BatchLines(const DemoCopy& demo) { return Lines(ReadFile(demo.C("ZANTOLIX\\ZANTOLIX.BAT"))); }

size_t GameRuns(const DemoCopy& demo) {
  size_t runs = 0;
  for (const std::string& line : Lines(ReadFile(demo.D("HHGAME.LOG"))))
    if (line.rfind("cwd=", 0) == 0) ++runs;
  return runs;
}

TEST(LaunchCycle, MenusGameAndAfterGameRunToTheEnd) {
  DemoCopy demo;
  RunResult run = demo.Run("zantolix.bat", {}, kChooseCdRom);

  ASSERT_EQ(run.status, 0) << run.out << run.err;
  Names bat = BatchLines(demo);
  ASSERT_EQ(bat.size(), 21u);
  EXPECT_EQ(bat[5], "h&h.exe ");
  EXPECT_EQ(bat[6], "zantolix.exe printbar C:\\ZANTOLIX GDI cd D:\\");
  EXPECT_EQ(bat[9], "zantolix.exe fix C:\\ZANTOLIX GDI cd");
  // The game ran once in the CD-ROM version's directory; its savegame went back to the side.
  EXPECT_EQ(Lines(ReadFile(demo.D("HHGAME.LOG"))), (Names{"cwd=D:\\HH\\HHCD args= "}));
  EXPECT_EQ(FilesIn(demo.D("HH\\HHCD"), "SAVEGAME"), Names{});
  // The side's archive was unpacked for the game and packed again with the game's new savegame.
  fs::path archive = demo.D("HH\\SIDES\\GDI\\SAVEGAME.ZIP");
  EXPECT_EQ(FilesIn(demo.D("HH\\SIDES\\GDI"), "SAVEGAME"), Names{"SAVEGAME.ZIP"});
  EXPECT_EQ(FilesIn(demo.D("HH\\SIDES\\GDI"), "ZANTOLIX"), Names{});
  EXPECT_EQ(ZipMembers(archive), (Names{"SAVEGAME.000", "SAVEGAME.001", "SAVEGAME.002"}));
  EXPECT_EQ(ZipMemberText(archive, "SAVEGAME.002"), "Harrow & Hold savegame, played in D:\\HH\\HHCD\r\n");
  EXPECT_FALSE(fs::exists(demo.C("ZANTOLIX\\HHCRASH.HHX")));
  EXPECT_TRUE(HasLinesInOrder(run.out, {BannerLine(), "Packing savegames. Please wait...", "", BannerLine()}))
      << run.out;
  EXPECT_TRUE(fs::exists(demo.D("HH\\HHCD\\HALLFAME.DAT")));
}

// The machine dies in the game: the after-game line never runs. The next zantolix.bat repairs with
// the crashed launch's parameters (the savegame the game left goes back to the side) and starts
// ZANTOLIX.BAT anew, whose menus launch again.
TEST(LaunchCycle, CrashLeavesTheMarkerAndTheNextRunRepairs) {
  DemoCopy demo;
  WriteFile(demo.D("") / "CRASH.NOW", "");
  RunResult crashed = demo.Run("zantolix.bat", {}, kChooseCdRom);

  EXPECT_NE(crashed.status, 0) << crashed.out << crashed.err;
  EXPECT_TRUE(fs::exists(demo.C("ZANTOLIX\\HHCRASH.HHX")));
  EXPECT_EQ(GameRuns(demo), 1u);
  // What the game had saved before it died.
  WriteFile(demo.D("HH\\HHCD") / "SAVEGAME.007", "saved before the crash");
  fs::remove(demo.D("CRASH.NOW"));

  RunResult next = demo.Run("zantolix.bat", {}, kChooseCdRom);

  ASSERT_EQ(next.status, 0) << next.out << next.err;
  EXPECT_TRUE(HasLinesInOrder(next.out, {BannerLine(), "Fixing Harrow & Hold after crash...", "",
                                         "Packing savegames. Please wait...", "", BannerLine(),
                                         // the menus again, the launch, the game, the after-game run
                                         BannerLine(), "Packing savegames. Please wait...", "", BannerLine()}))
      << next.out;
  EXPECT_EQ(GameRuns(demo), 2u);
  fs::path archive = demo.D("HH\\SIDES\\GDI\\SAVEGAME.ZIP");
  EXPECT_EQ(ZipMemberText(archive, "SAVEGAME.007"), "saved before the crash");
  EXPECT_EQ(ZipMembers(archive), (Names{"SAVEGAME.000", "SAVEGAME.001", "SAVEGAME.002", "SAVEGAME.007"}));
  EXPECT_EQ(FilesIn(demo.D("HH\\SIDES\\GDI"), "SAVEGAME"), Names{"SAVEGAME.ZIP"});
  EXPECT_EQ(FilesIn(demo.D("HH\\HHCD"), "SAVEGAME"), Names{});
  EXPECT_FALSE(fs::exists(demo.C("ZANTOLIX\\HHCRASH.HHX")));
}

// Without a CD-ROM driver the hard-disk version is launched: hallfame.dat goes with the game into its
// directory (seen after a crash), and the repair brings it back.
TEST(LaunchCycle, HardDiskLaunchTakesTheHallOfFameAlongAndTheRepairReturnsIt) {
  DemoCopy demo;
  std::string hallOfFame = ReadFile(demo.D("HH\\HHCD\\HALLFAME.DAT"));
  WriteFile(demo.D("") / "CRASH.NOW", "");
  RunResult crashed = demo.Run("zantolix.bat", {"--cdrom", "no"}, kChooseHardDisk);

  EXPECT_TRUE(fs::exists(demo.C("ZANTOLIX\\HHCRASH.HHX"))) << crashed.out << crashed.err;
  EXPECT_EQ(FilesIn(demo.D("HH\\HHCD"), "HALLFAME"), Names{}) << crashed.out;
  EXPECT_EQ(ReadFile(demo.D("HH\\HHHD\\HALLFAME.DAT")), hallOfFame);
  EXPECT_EQ(Lines(ReadFile(demo.D("HHGAME.LOG"))), (Names{"cwd=D:\\HH\\HHHD args= -cd\\hh\\mix "}));
  fs::remove(demo.D("CRASH.NOW"));

  RunResult next = demo.Run("zantolix.bat", {"--cdrom", "no"}, kChooseHardDisk);

  ASSERT_EQ(next.status, 0) << next.out << next.err;
  EXPECT_EQ(GameRuns(demo), 2u);
  EXPECT_EQ(ReadFile(demo.D("HH\\HHCD\\HALLFAME.DAT")), hallOfFame);
  EXPECT_EQ(FilesIn(demo.D("HH\\HHHD"), "HALLFAME"), Names{});
  EXPECT_EQ(ZipMembers(demo.D("HH\\SIDES\\GDI\\SAVEGAME.ZIP")),
            (Names{"SAVEGAME.000", "SAVEGAME.001", "SAVEGAME.002"}));
  EXPECT_FALSE(fs::exists(demo.C("ZANTOLIX\\HHCRASH.HHX")));
}

// A repair that cannot put a savegame back (a read-only file of its name lies in the side directory)
// says so and keeps the crash marker; the batch file then ends instead of starting itself again. Once
// the obstacle is gone, the next start repairs and the menus launch as usual.
TEST(LaunchCycle, RepairThatCannotPutASavegameBackKeepsTheMarkerAndStops) {
  DemoCopy demo;
  demo.SetIni("compress_savegames", "no");  // loose stores: the repair moves the savegames back one by one
  WriteFile(demo.D("") / "CRASH.NOW", "");
  demo.Run("zantolix.bat", {}, kChooseCdRom);
  fs::remove(demo.D("CRASH.NOW"));
  ASSERT_TRUE(fs::exists(demo.C("ZANTOLIX\\HHCRASH.HHX")));
  fs::path blocker = demo.D("HH\\SIDES\\GDI") / "SAVEGAME.007";
  WriteFile(blocker, "an older savegame, read-only");
  fs::permissions(blocker, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  WriteFile(demo.D("HH\\HHCD") / "SAVEGAME.007", "saved before the crash");

  RunResult blocked = demo.Run("zantolix.bat", {}, kChooseCdRom);

  ASSERT_EQ(blocked.status, 0) << blocked.out << blocked.err;
  EXPECT_EQ(GameRuns(demo), 1u);
  EXPECT_NE(blocked.out.find("Not every file of the last game could be put back"), std::string::npos) << blocked.out;
  EXPECT_TRUE(fs::exists(demo.C("ZANTOLIX\\HHCRASH.HHX")));
  EXPECT_EQ(ReadFile(demo.D("HH\\HHCD\\SAVEGAME.007")), "saved before the crash");
  EXPECT_EQ(ReadFile(blocker), "an older savegame, read-only");

  fs::permissions(blocker, fs::perms::owner_write, fs::perm_options::add);
  fs::rename(blocker, demo.root() / "kept-by-the-user");
  RunResult next = demo.Run("zantolix.bat", {}, kChooseCdRom);

  ASSERT_EQ(next.status, 0) << next.out << next.err;
  EXPECT_EQ(GameRuns(demo), 2u);
  EXPECT_EQ(next.out.find("Not every file"), std::string::npos) << next.out;
  EXPECT_FALSE(fs::exists(demo.C("ZANTOLIX\\HHCRASH.HHX")));
  EXPECT_EQ(FilesIn(demo.D("HH\\HHCD"), "SAVEGAME"), Names{});
  EXPECT_EQ(ReadFile(demo.D("HH\\SIDES\\GDI\\SAVEGAME.007")), "saved before the crash");
}

}  // namespace
}  // namespace cycle
