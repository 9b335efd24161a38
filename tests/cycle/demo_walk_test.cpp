// The headless demo's script (demo/demo-input.txt) walks a user's whole way on a copy of the demo
// installation: every screen shot on the way, the game once, and the after-game run.
#include <gtest/gtest.h>

#include "demo_copy.h"

namespace cycle {
namespace {

using test_support::ReadFile;
using Names = std::vector<std::string>;

TEST(DemoWalk, TheDemoScriptReachesTheGameThroughEveryScreen) {
  DemoCopy demo;
  test_support::TempDir shots;
  Names script = Lines(ReadFile(test_support::SourceDir() / "demo" / "demo-input.txt"));
  RunResult run = demo.Run("zantolix.bat", {"--screenshots", shots.path().string()}, script);

  ASSERT_EQ(run.status, 0) << run.out << run.err;
  for (const char* shot : {"version-screen", "movie-offer", "gamedat-picker", "side-screen", "version-screen-again",
                           "gamedat-picker-again", "side-screen-again"})
    EXPECT_TRUE(fs::exists(shots / (std::string(shot) + ".png"))) << shot;
  // Each screen looks different from the one before it.
  EXPECT_NE(ReadFile(shots / "version-screen.png"), ReadFile(shots / "movie-offer.png"));
  EXPECT_NE(ReadFile(shots / "movie-offer.png"), ReadFile(shots / "gamedat-picker.png"));
  EXPECT_NE(ReadFile(shots / "gamedat-picker.png"), ReadFile(shots / "side-screen.png"));
  EXPECT_EQ(Lines(ReadFile(demo.D("HHGAME.LOG"))), (Names{"cwd=D:\\HH\\HHCD args= "}));
  EXPECT_EQ(ZipMembers(demo.D("HH\\SIDES\\GDI\\SAVEGAME.ZIP")),
            (Names{"SAVEGAME.000", "SAVEGAME.001", "SAVEGAME.002"}));
  EXPECT_EQ(FilesIn(demo.D("HH\\HHCD"), "SAVEGAME"), Names{});
  EXPECT_FALSE(fs::exists(demo.C("ZANTOLIX\\HHCRASH.HHX")));
}

}  // namespace
}  // namespace cycle
