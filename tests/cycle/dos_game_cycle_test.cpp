// The cycle with a real DOS program as the game: a .COM stand-in (assembled here with nasm) that the
// session runs in the DOS emulator, between the launch and the after-game run.
#include <gtest/gtest.h>

#include <cstdlib>

#include "demo_copy.h"

namespace cycle {
namespace {

using test_support::ReadFile;
using Names = std::vector<std::string>;

TEST(DosGameCycle, DosGameRunsInTheEmulatorBetweenLaunchAndAfterGameRun) {
  if (!HostHas("nasm") || !HostHas("dosbox")) GTEST_SKIP() << "needs nasm and dosbox";
  DemoCopy demo;
  fs::path game = demo.D("HH\\HHCD\\H&H.EXE");
  ASSERT_TRUE(test_support::AssembleDosProgram("cycle/data/dos_game.asm", game));
  ASSERT_NE(ReadFile(game).substr(0, 2), "MZ");

  // CD-ROM, no movies, the default game data, gdi
  RunResult run =
      demo.Run("zantolix.bat", {}, {"key c", "wait 30", "key n", "wait 30", "key Enter", "wait 30", "key g"});

  ASSERT_EQ(run.status, 0) << run.out << run.err;
  Names log = Lines(ReadFile(demo.D("HHGAME.LOG")));
  ASSERT_EQ(log.size(), 1u) << run.out << run.err;
  EXPECT_EQ(log[0].rfind("cwd=D:\\HH\\HHCD args=", 0), 0u) << log[0];
  // The DOS program's savegame, next to the side's two, went back into the side's archive.
  EXPECT_EQ(ZipMemberText(demo.D("HH\\SIDES\\GDI\\SAVEGAME.ZIP"), "SAVEGAME.002"),
            "Harrow & Hold savegame, played under DOS\r\n");
  EXPECT_EQ(FilesIn(demo.D("HH\\HHCD"), "SAVEGAME"), Names{});
  EXPECT_FALSE(fs::exists(demo.C("ZANTOLIX\\HHCRASH.HHX")));
  EXPECT_TRUE(HasLinesInOrder(run.out, {"Packing savegames. Please wait...", "", BannerLine()})) << run.out;
}

}  // namespace
}  // namespace cycle
