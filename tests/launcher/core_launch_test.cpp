// The launch hand-off and the batch file, through the real launcher in a headless session.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_launcher_run.h"
#include "game_tree_fixture.h"
#include "support/session_fixture.h"

namespace {

using namespace test_support;

std::string Golden(const std::string& name) { return ReadFile(test_support::TestDataDir() / "launcher" / name); }

TEST(LaunchGame, WritesTheLaunchVariantAndTheCrashMarkerAndEndsWithExitCode0) {
  LauncherTree tree;
  RunResult result = RunLauncher(tree, {.script = {"key c", "wait 30", "key g"}});
  ASSERT_EQ(result.status, 0) << result.out << result.err;
  EXPECT_EQ(ReadFile(tree.program / "ZANTOLIX.BAT"), Golden("launch_variant_cd_gdi.bat"));
  ASSERT_TRUE(fs::exists(tree.program / "HHCRASH.HHX"));
  EXPECT_EQ(fs::file_size(tree.program / "HHCRASH.HHX"), 0u);
}

TEST(LaunchGame, RegeneratesAMissingBatchFileAndEndsWithError18) {
  LauncherTree tree;
  fs::remove(tree.program / "ZANTOLIX.BAT");
  // The settings are not read: a broken INI does not matter.
  WriteFile(tree.program / "ZANTOLIX.INI", "#autostart=nonsense\r\n");
  RunResult result = RunLauncher(tree, {});
  EXPECT_EQ(result.status, 100) << result.out << result.err;
  EXPECT_EQ(ReadFile(tree.program / "ZANTOLIX.BAT"), Golden("regenerated_variant.bat"));
  EXPECT_TRUE(
      HasLinesInOrder(result.out, {"ERROR:", "", " ■ ZANTOLIX.BAT could not be found in your ZANTOLIX Directory.", "",
                                   "   A new one has been created.", ""}))
      << result.out;
  EXPECT_FALSE(fs::exists(tree.program / "HHCRASH.HHX"));
}

TEST(LaunchGame, BothVariantsPutLine5AtOffset109AndDifferOnlyInLine3Before) {
  std::string launch = Golden("launch_variant_cd_gdi.bat");
  std::string regenerated = Golden("regenerated_variant.bat");
  EXPECT_EQ(launch.substr(109, 26), "if errorlevel 100 goto end");
  EXPECT_EQ(regenerated.substr(109, 8), "goto end");
  EXPECT_EQ(launch.substr(107, 2), "\r\n");
  EXPECT_EQ(regenerated.substr(107, 2), "\r\n");
  EXPECT_EQ(launch.substr(0, 49), regenerated.substr(0, 49));
  EXPECT_EQ(launch.substr(78, 31), regenerated.substr(78, 31));
  EXPECT_EQ(launch.substr(49, 29), "if exist hhcrash.hhx goto fix");
  EXPECT_EQ(regenerated.substr(49, 29), "REM Re-generated ZANTOLIX.BAT");
  // The bullet of the missing-program message is the code-page-437 byte 254.
  EXPECT_NE(launch.find("echo  \xFE ZANTOLIX.EXE missing.\r\n"), std::string::npos);
}

struct GameLineCase {
  std::string name;
  std::vector<std::string> parameters;
  std::vector<std::pair<std::string, std::string>> ini;  // changed INI values
  std::vector<std::string> options;                      // of hostdos run
  std::string gameLine, afterGameLine, repairLine;
  // The choices on the version screen and the side screen.
  std::vector<std::string> script = {"key c", "wait 30", "key g"};
};

TEST(LaunchGame, GameAndAfterGameLines) {
  const std::vector<GameLineCase> cases = {
      {"cd, no parameters",
       {},
       {},
       {},
       "h&h.exe ",
       "zantolix.exe printbar C:\\ZANTOLIX GDI cd D:\\",
       "zantolix.exe fix C:\\ZANTOLIX GDI cd"},
      {"printbar dropped, others kept",
       {"abc", "printbar", "def"},
       {},
       {},
       "h&h.exe abc def ",
       "zantolix.exe printbar C:\\ZANTOLIX GDI cd D:\\",
       "zantolix.exe fix C:\\ZANTOLIX GDI cd"},
      {"mode words are case-sensitive",
       {"PRINTBAR"},
       {},
       {},
       "h&h.exe PRINTBAR ",
       "zantolix.exe printbar C:\\ZANTOLIX GDI cd D:\\",
       "zantolix.exe fix C:\\ZANTOLIX GDI cd"},
      {"hard-disk version",
       {},
       {{"#autostart", "hd"}},
       {},
       "h&h.exe -cd\\hh ",
       "zantolix.exe printbar C:\\ZANTOLIX GDI hd D:\\",
       "zantolix.exe fix C:\\ZANTOLIX GDI hd",
       {"key g"}},
      {"pick without a CD-ROM driver",
       {"Fix"},
       {},
       {"--cdrom", "no"},
       "h&h.exe -cd\\hh Fix ",
       "zantolix.exe printbar C:\\ZANTOLIX GDI hd D:\\",
       "zantolix.exe fix C:\\ZANTOLIX GDI hd",
       {"key h", "wait 30", "key g"}},
      {"normal mode",
       {},
       {{"#seperate_savegames", "off"}},
       {},
       "h&h.exe ",
       "zantolix.exe printbar C:\\ZANTOLIX NOR cd D:\\",
       "zantolix.exe fix C:\\ZANTOLIX NOR cd",
       {"key c", "wait 30", "key n"}},
  };
  for (const GameLineCase& c : cases) {
    SCOPED_TRACE(c.name);
    LauncherTree tree;
    for (const auto& [key, value] : c.ini) SetIniValue(tree.ini, key, value);
    tree.WriteIni();
    RunResult result = RunLauncher(tree, {.parameters = c.parameters, .script = c.script, .options = c.options});
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    std::vector<std::string> lines = CrLfLines(ReadFile(tree.program / "ZANTOLIX.BAT"));
    ASSERT_EQ(lines.size(), 21u);
    EXPECT_EQ(lines[5], c.gameLine);
    EXPECT_EQ(lines[6], c.afterGameLine);
    EXPECT_EQ(lines[9], c.repairLine);
  }
}

TEST(LaunchGame, GameDriveDirectoryIsTheOneFoundAtStartUp) {
  LauncherTree tree;
  fs::create_directories(tree.Game("OTHER"));
  // A batch file of the test's own makes D:\OTHER current before the launcher runs, and then looks
  // at what the launcher left current: the game drive and its version directory.
  WriteFile(tree.Game("HHCD/HERE.TAG"), "");
  WriteFile(tree.program / "T.BAT",
            "@echo off\r\nd:\r\ncd \\other\r\nc:\r\nzantolix.exe\r\nif exist here.tag echo IN-VERSION-DIR\r\n");
  RunResult result = RunLauncher(tree, {.script = {"key c", "wait 30", "key g"}, .command = "t.bat"});
  ASSERT_EQ(result.status, 0) << result.out << result.err;
  std::vector<std::string> lines = CrLfLines(ReadFile(tree.program / "ZANTOLIX.BAT"));
  ASSERT_EQ(lines.size(), 21u);
  EXPECT_EQ(lines[6], "zantolix.exe printbar C:\\ZANTOLIX GDI cd D:\\OTHER");
  EXPECT_TRUE(HasLinesInOrder(result.out, {"IN-VERSION-DIR"})) << result.out;
}

// The stand-in game: a script that leaves a tag in the directory it runs in.
void InstallTaggingGame(const LauncherTree& tree) {
  fs::path game = tree.Game("HHCD/H&H.EXE");
  WriteFile(game, "#!/bin/sh\necho ran > GAMERAN.TAG\n");
  fs::permissions(game, fs::perms::owner_all, fs::perm_options::add);
}

TEST(LaunchGame, TheRewrittenBatchFileRunsTheGameInTheVersionDirectory) {
  LauncherTree tree;
  InstallTaggingGame(tree);
  // Whichever variant is running, the interpreter goes on at offset 109 of the rewritten file.
  WriteFile(tree.program / "ZANTOLIX.BAT", Golden("regenerated_variant.bat"));
  RunResult result = RunLauncher(tree, {.script = {"key c", "wait 30", "key g"}, .command = "zantolix.bat"});
  EXPECT_TRUE(fs::exists(tree.Game("HHCD/GAMERAN.TAG"))) << result.out << result.err;
}

TEST(LaunchGame, AnErrorScreenMakesTheLaunchVariantSkipTheGame) {
  LauncherTree tree;
  InstallTaggingGame(tree);
  WriteFile(tree.program / "ZANTOLIX.BAT", Golden("launch_variant_cd_gdi.bat"));
  RunResult result = RunLauncher(tree, {.options = {"--mouse", "no"}, .command = "zantolix.bat"});
  EXPECT_EQ(result.status, 100) << result.out << result.err;
  EXPECT_FALSE(fs::exists(tree.Game("HHCD/GAMERAN.TAG")));
  EXPECT_EQ(ReadFile(tree.program / "ZANTOLIX.BAT"), Golden("launch_variant_cd_gdi.bat"));
}

TEST(LaunchGame, FileErrorsEndWithTheRunTimeIoErrorReport) {
  {
    SCOPED_TRACE("crash marker name taken by a directory");
    LauncherTree tree;
    fs::create_directories(tree.program / "HHCRASH.HHX");
    std::string before = ReadFile(tree.program / "ZANTOLIX.BAT");
    RunResult result = RunLauncher(tree, {.script = {"key c", "wait 30", "key g"}});
    EXPECT_EQ(result.status, 105) << result.out << result.err;
    EXPECT_NE(result.out.find("DOS error 5"), std::string::npos) << result.out;
    // The marker follows the batch file, whose line 5 skips the game after this exit code.
    EXPECT_NE(ReadFile(tree.program / "ZANTOLIX.BAT"), before);
    EXPECT_EQ(ReadFile(tree.program / "ZANTOLIX.BAT"), Golden("launch_variant_cd_gdi.bat"));
  }
  {
    // A version directory that cannot be entered (a typo in the settings) is found before anything is
    // replaced: the old batch file and no crash marker stay.
    SCOPED_TRACE("hard-disk directory key misspelt");
    LauncherTree tree;
    for (std::string& line : tree.ini)
      if (line.rfind("#harddisk-version_path", 0) == 0) line.replace(0, 22, "#harddisk-versoin_path");
    tree.WriteIni();
    std::string before = ReadFile(tree.program / "ZANTOLIX.BAT");
    RunResult result = RunLauncher(tree, {.script = {"key h", "wait 30", "key g"}});
    EXPECT_EQ(result.status, 103) << result.out << result.err;
    EXPECT_EQ(ReadFile(tree.program / "ZANTOLIX.BAT"), before);
    EXPECT_FALSE(fs::exists(tree.program / "HHCRASH.HHX"));
  }
  {
    SCOPED_TRACE("batch file name taken by a directory");
    LauncherTree tree;
    fs::remove(tree.program / "ZANTOLIX.BAT");
    fs::create_directories(tree.program / "ZANTOLIX.BAT");
    RunResult result = RunLauncher(tree, {.script = {"key c", "wait 30", "key g"}});
    EXPECT_EQ(result.status, 105) << result.out << result.err;
    EXPECT_NE(result.out.find("DOS error 5"), std::string::npos) << result.out;
  }
}

}  // namespace
