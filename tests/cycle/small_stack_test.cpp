// The launcher on a 16 KB stack: the whole menu path to the launch, and the after-game run of that
// launch. The bench's probe program stands in for the interpreter's start of the launcher: it lowers
// its stack limit and then becomes the launcher, as DOS would start it.
#include <gtest/gtest.h>

#include "demo_copy.h"

namespace cycle {
namespace {

using test_support::ReadFile;
using Names = std::vector<std::string>;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

std::string OnSmallStack(const std::string& tail) {
  return "C:\\ZANTOLIX\\STACK.EXE stack 16 C:\\ZANTOLIX\\ZANTOLIX.EXE" + (tail.empty() ? "" : " " + tail);
}

TEST(SmallStack, TheLauncherRunsItsMenusTheLaunchAndTheAfterGameRunIn16KB) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers' own frames need more than 16 KB";
  DemoCopy demo;
  fs::copy_file(test_support::BinDir() / "retrace_probe", demo.C("ZANTOLIX") / "STACK.EXE");
  test_support::TrustedPrograms trusted({"C:\\ZANTOLIX\\STACK.EXE"});
  // The demo's user: every screen on the way to a CD-ROM launch of gdi, with a back on the way.
  Names script = Lines(ReadFile(test_support::SourceDir() / "demo" / "demo-input.txt"));
  test_support::TempDir shots;
  RunResult menus = demo.Run(OnSmallStack(""), {"--screenshots", shots.path().string()}, script);
  ASSERT_EQ(menus.status, 0) << menus.out << menus.err;
  Names bat = Lines(ReadFile(demo.C("ZANTOLIX\\ZANTOLIX.BAT")));
  ASSERT_EQ(bat.size(), 21u);
  EXPECT_EQ(bat[6], "zantolix.exe printbar C:\\ZANTOLIX GDI cd D:\\");
  EXPECT_TRUE(fs::exists(demo.C("ZANTOLIX\\HHCRASH.HHX")));
  EXPECT_EQ(FilesIn(demo.D("HH\\HHCD"), "SAVEGAME"), (Names{"SAVEGAME.000", "SAVEGAME.001"}));

  // The rest of that launch as the batch file runs it, in the game's directory: the game, then the
  // after-game run, which puts everything back and deletes the crash marker.
  const std::string afterGame = bat[6].substr(std::string("zantolix.exe ").size());
  demo.WriteBatch("AFTER.BAT", {"@echo off", "d:", "cd \\HH\\HHCD", bat[5], OnSmallStack(afterGame)});
  RunResult after = demo.Run("after.bat");
  ASSERT_EQ(after.status, 0) << after.out << after.err;
  EXPECT_EQ(FilesIn(demo.D("HH\\HHCD"), "SAVEGAME"), Names{});
  EXPECT_EQ(ZipMembers(demo.D("HH\\SIDES\\GDI\\SAVEGAME.ZIP")),
            (Names{"SAVEGAME.000", "SAVEGAME.001", "SAVEGAME.002"}));
  EXPECT_FALSE(fs::exists(demo.C("ZANTOLIX\\HHCRASH.HHX")));
}

}  // namespace
}  // namespace cycle
