// The run mode and the screen levels as the default screens answer them, through the real launcher.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_launcher_run.h"
#include "game_tree_fixture.h"
#include "support/session_fixture.h"

namespace {

using namespace test_support;

TEST(MainFlow, PrintbarAndFixRunTheAfterGameModeWithoutStartUp) {
  const std::vector<std::vector<std::string>> commandLines = {
      {"printbar", "C:\\ZANTOLIX", "GDI", "cd", "D:\\"},
      {"fix", "C:\\ZANTOLIX", "GDI", "cd"},
  };
  for (const std::vector<std::string>& parameters : commandLines) {
    SCOPED_TRACE(parameters[0]);
    LauncherTree tree;
    fs::remove(tree.program / "ZANTOLIX.SYS");  // start-up would stop at the missing file
    std::string batch = ReadFile(tree.program / "ZANTOLIX.BAT");
    RunResult result = RunLauncher(tree, {.parameters = parameters});
    EXPECT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_EQ(result.out.find("ERROR:"), std::string::npos) << result.out;
    EXPECT_EQ(ReadFile(tree.program / "ZANTOLIX.BAT"), batch);
    EXPECT_FALSE(fs::exists(tree.program / "HHCRASH.HHX"));
  }
}

TEST(MainFlow, TheModeWordsAreCaseSensitive) {
  for (std::string word : {"PRINTBAR", "Fix"}) {
    SCOPED_TRACE(word);
    LauncherTree tree;
    fs::remove(tree.program / "ZANTOLIX.SYS");
    RunResult result = RunLauncher(tree, {.parameters = {word}});
    EXPECT_EQ(result.status, 100) << result.out << result.err;
    EXPECT_TRUE(HasLinesInOrder(result.out, {"   The ZANTOLIX.SYS file cannot be found."})) << result.out;
  }
}

TEST(MainFlow, WithoutAHardDiskVersionTheCdRomVersionIsLaunched) {
  LauncherTree tree;
  SetIniValue(tree.ini, "#harddisk-version_path", "");
  tree.WriteIni();
  RunResult result = RunLauncher(tree, {});
  ASSERT_EQ(result.status, 0) << result.out << result.err;
  std::vector<std::string> lines = CrLfLines(ReadFile(tree.program / "ZANTOLIX.BAT"));
  ASSERT_EQ(lines.size(), 20u);
  EXPECT_EQ(lines[5], "h&h.exe ");
  EXPECT_EQ(lines[6], "zantolix.exe printbar C:\\ZANTOLIX GDI cd D:\\");
}

}  // namespace
