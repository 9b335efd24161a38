// The start-up sequence through the real launcher: missing files, the leftover and driver questions,
// the clean-up of the version directories. The default screens then launch, so a run that goes on
// ends with exit code 0 and the launch variant of ZANTOLIX.BAT.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core_launcher_run.h"
#include "game_tree_fixture.h"
#include "support/session_fixture.h"

namespace {

using namespace test_support;

const std::string kBannerLine = " ZANTOLIX - HARROW & HOLD Launchingprogram by Kestavar - Version 3.02 ";

std::string GameLine(const LauncherTree& tree) {
  std::vector<std::string> lines = CrLfLines(ReadFile(tree.program / "ZANTOLIX.BAT"));
  return lines.size() > 5 ? lines[5] : "";
}

TEST(StartUp, WithoutAMouseDriverError1EndsTheRun) {
  LauncherTree tree;
  fs::remove(tree.program / "ZANTOLIX.INI");  // no later step runs
  RunResult result = RunLauncher(tree, {.options = {"--mouse", "no"}});
  EXPECT_EQ(result.status, 100) << result.err;
  EXPECT_TRUE(HasLinesInOrder(result.out, {kBannerLine, "ERROR:", "", " ■ Mouse or Mouse-driver not installed.", ""}))
      << result.out;
  EXPECT_EQ(result.out.find("ZANTOLIX.INI"), std::string::npos);
}

TEST(StartUp, TheFirstMissingProgramFileIsNamed) {
  struct Case {
    std::vector<std::string> missing;
    std::string named;
  };
  const std::vector<Case> cases = {
      {{"ZANTOLIX.INI", "SINGLCOL.DES"}, "ZANTOLIX.INI"},
      {{"ZANTOLIX.SYS", "GAMEDATS.DES"}, "ZANTOLIX.SYS"},
      {{"GAMEDATS.DES"}, "GAMEDATS.DES"},
      {{"MULTICOL.DES", "ZANTOLIX.BAT"}, "MULTICOL.DES"},
      {{"SINGLCOL.DES"}, "SINGLCOL.DES"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    LauncherTree tree;
    for (const std::string& name : c.missing) fs::remove(tree.program / name);
    RunResult result = RunLauncher(tree, {});
    EXPECT_EQ(result.status, 100) << result.err;
    EXPECT_TRUE(HasLinesInOrder(result.out, {"ERROR:", "", " ■ Error in ZANTOLIX directory.",
                                             "   The " + c.named + " file cannot be found.", ""}))
        << result.out;
  }
}

// The questions read the session's keyboard: scripted keys, one per retrace. A run that gets to the
// side screen takes gdi there, once the version screen has had the keys before.
std::vector<std::string> Keys(const std::vector<std::string>& keys) {
  std::vector<std::string> script;
  for (const std::string& key : keys) script.push_back("key " + key);
  script.push_back("wait 30");
  script.push_back("key g");
  return script;
}

// A run that gets through start-up reaches the version screen, where the CD-ROM version is chosen.
const std::vector<std::string> kChooseCdRom = Keys({"c"});

const std::vector<std::string> kMissionsQuestion = {
    " ■ SinglePlayer-missions exist in your CD-ROM version directory.", "   Continuing will delete them.", "",
    "   Do you wish to continue? "};

TEST(StartUp, LeftoverMissionsAreDeletedAfterAYes) {
  LauncherTree tree;
  WriteFile(tree.Game("HHCD/SCG01EA.INI"), "m");
  WriteFile(tree.Game("HHCD/SCB01EA.BIN"), "m");
  RunResult result = RunLauncher(tree, {.script = Keys({"x", "y", "c"})});
  EXPECT_EQ(result.status, 0) << result.out << result.err;
  EXPECT_TRUE(HasLinesInOrder(result.out, kMissionsQuestion)) << result.out;
  EXPECT_FALSE(fs::exists(tree.Game("HHCD/SCG01EA.INI")));
  EXPECT_FALSE(fs::exists(tree.Game("HHCD/SCB01EA.BIN")));
}

TEST(StartUp, LeftoverMissionsStayAfterANo) {
  for (std::string no : {"n", "N", "-", "Esc", "Alt+X"}) {
    SCOPED_TRACE(no);
    LauncherTree tree;
    WriteFile(tree.Game("HHCD/SCG01EA.INI"), "m");
    RunResult result = RunLauncher(tree, {.script = Keys({no})});
    EXPECT_EQ(result.status, 100) << result.out << result.err;
    EXPECT_TRUE(fs::exists(tree.Game("HHCD/SCG01EA.INI")));
    EXPECT_FALSE(fs::exists(tree.program / "HHCRASH.HHX"));
  }
}

// Copies of a collection's files left in the version directory go without a question, however many
// there are: the listing holds 64 names at a time.
TEST(StartUp, LeftoverCopiesThatACollectionHoldsAllGoWithoutAQuestion) {
  LauncherTree tree;
  for (int i = 0; i < 150; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "SCG%03dEA.INI", i);
    WriteFile(tree.Game(std::string("HH/SINGLE/COLL1/") + name), "mission " + std::to_string(i));
    WriteFile(tree.Game(std::string("HHCD/") + name), "mission " + std::to_string(i));
  }
  RunResult result = RunLauncher(tree, {.script = kChooseCdRom});
  EXPECT_EQ(result.status, 0) << result.out << result.err;
  EXPECT_EQ(result.out.find("SinglePlayer-missions exist"), std::string::npos) << result.out;
  for (int i = 0; i < 150; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "SCG%03dEA.INI", i);
    EXPECT_FALSE(fs::exists(tree.Game(std::string("HHCD/") + name))) << name;
    EXPECT_TRUE(fs::exists(tree.Game(std::string("HH/SINGLE/COLL1/") + name))) << name;
  }
}

TEST(StartUp, LeftoverMissionsOnTheHardDiskAreAskedAboutAsHarddisk) {
  LauncherTree tree;
  WriteFile(tree.Game("HH/SCB02EA.BIN"), "m");
  RunResult result = RunLauncher(tree, {.script = Keys({"Y", "c"})});
  EXPECT_EQ(result.status, 0) << result.out << result.err;
  EXPECT_TRUE(HasLinesInOrder(result.out, {" ■ SinglePlayer-missions exist in your Harddisk version directory."}))
      << result.out;
  EXPECT_EQ(result.out.find("CD-ROM version directory"), std::string::npos);
  EXPECT_FALSE(fs::exists(tree.Game("HH/SCB02EA.BIN")));
}

TEST(StartUp, WithTheNormalMissionsLeftoversAreLeftAlone) {
  LauncherTree tree;
  SetIniValue(tree.ini, "#autouse_singleplayermission_collection", "normal");
  tree.WriteIni();
  WriteFile(tree.Game("HHCD/SCG01EA.INI"), "m");
  RunResult result = RunLauncher(tree, {.script = kChooseCdRom});
  EXPECT_EQ(result.status, 0) << result.out << result.err;
  EXPECT_EQ(result.out.find("ERROR:"), std::string::npos) << result.out;
  EXPECT_TRUE(fs::exists(tree.Game("HHCD/SCG01EA.INI")));
}

TEST(StartUp, AMissingFixedMapCollectionAsksAndGoesOnWithEitherAnswer) {
  for (std::string answer : {"y", "n"}) {
    SCOPED_TRACE(answer);
    LauncherTree tree;
    SetIniValue(tree.ini, "#autouse_multiplayermap_collection", "7");
    tree.WriteIni();
    RunResult result = RunLauncher(tree, {.script = Keys({answer, "c"})});
    EXPECT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_TRUE(HasLinesInOrder(
        result.out, {" ■ Error in ZANTOLIX.INI.", "   The specified default multiplayer map collection could not be found.",
                     "   Continuing without picking another will result in no collection.", "",
                     "   Do you wish to pick another later? ", ""}))
        << result.out;
  }
  LauncherTree present;
  SetIniValue(present.ini, "#autouse_multiplayermap_collection", "2");
  present.WriteIni();
  RunResult result = RunLauncher(present, {.script = kChooseCdRom});
  EXPECT_EQ(result.status, 0) << result.out << result.err;
  EXPECT_EQ(result.out.find("ERROR:"), std::string::npos);
}

TEST(StartUp, AutostartCdWithoutCdRomDriverOffersTheHardDiskVersion) {
  LauncherTree tree;
  SetIniValue(tree.ini, "#autostart", "cd");
  tree.WriteIni();
  RunResult result = RunLauncher(tree, {.script = Keys({"a", "Enter", "y"}), .options = {"--cdrom", "no"}});
  EXPECT_EQ(result.status, 0) << result.out << result.err;
  EXPECT_TRUE(HasLinesInOrder(result.out, {" ■ Error in ZANTOLIX.INI.",
                                           "   You have AutoStart set to CD but CDROM-driver is not loaded.",
                                           "   Continuing will force HardDisk game.", "", "   Do you wish to continue? "}))
      << result.out;
  EXPECT_EQ(GameLine(tree), "h&h.exe -cd\\hh ");

  LauncherTree refused;
  SetIniValue(refused.ini, "#autostart", "cd");
  refused.WriteIni();
  result = RunLauncher(refused, {.script = Keys({"n"}), .options = {"--cdrom", "no"}});
  EXPECT_EQ(result.status, 100) << result.out << result.err;
}

TEST(StartUp, WithoutCdRomDriverAndHardDiskVersionError12EndsTheRun) {
  for (std::string autostart : {"cd", "pick"}) {
    SCOPED_TRACE(autostart);
    LauncherTree tree;
    SetIniValue(tree.ini, "#autostart", autostart);
    SetIniValue(tree.ini, "#harddisk-version_path", "");
    tree.WriteIni();
    RunResult result = RunLauncher(tree, {.options = {"--cdrom", "no"}});
    EXPECT_EQ(result.status, 100) << result.out << result.err;
    EXPECT_TRUE(HasLinesInOrder(result.out, {"ERROR:", "", " ■ CDROM-driver is not loaded.", ""})) << result.out;
  }
}

TEST(StartUp, PickWithoutCdRomDriverGoesToTheHardDiskVersionWithoutAQuestion) {
  LauncherTree tree;
  // The version screen offers the hard-disk version alone and starts with the focus on it.
  RunResult result = RunLauncher(tree, {.script = Keys({"Enter"}), .options = {"--cdrom", "no"}});
  EXPECT_EQ(result.status, 0) << result.out << result.err;
  EXPECT_EQ(result.out.find("ERROR:"), std::string::npos) << result.out;
  EXPECT_EQ(GameLine(tree), "h&h.exe -cd\\hh ");
}

TEST(StartUp, StraySavegamesAreDeletedAfterAYes) {
  LauncherTree tree;
  WriteFile(tree.Game("HHCD/SAVEGAME.001"), "s");
  WriteFile(tree.Game("HH/SAVEGAME.002"), "s");
  RunResult result = RunLauncher(tree, {.script = Keys({"y", "y", "c"})});
  EXPECT_EQ(result.status, 0) << result.out << result.err;
  EXPECT_TRUE(HasLinesInOrder(result.out,
                              {" ■ Savegames exist in your CD-ROM version directory.",
                               "   Recommended: Exit and move savegames to their rightful directories.",
                               "   Continuing will delete them.", "", "   Do you wish to continue? ", "",
                               " ■ Savegames exist in your HardDisk version directory."}))
      << result.out;
  EXPECT_FALSE(fs::exists(tree.Game("HHCD/SAVEGAME.001")));
  EXPECT_FALSE(fs::exists(tree.Game("HH/SAVEGAME.002")));
}

TEST(StartUp, StraySavegamesInADirectorySharedByBothVersionsAreAskedAboutOnce) {
  LauncherTree tree;
  SetIniValue(tree.ini, "#harddisk-version_path", "\\hhcd");
  tree.WriteIni();
  WriteFile(tree.Game("HHCD/SAVEGAME.001"), "s");
  RunResult result = RunLauncher(tree, {.script = Keys({"n"})});
  EXPECT_EQ(result.status, 100) << result.out << result.err;
  EXPECT_TRUE(HasLinesInOrder(result.out, {" ■ Savegames exist in your CD-ROM version directory."})) << result.out;
  EXPECT_EQ(result.out.find("HardDisk version directory"), std::string::npos);
  EXPECT_TRUE(fs::exists(tree.Game("HHCD/SAVEGAME.001")));
}

TEST(StartUp, SavegamesAreNotCheckedWhenTheyAreNotKeptApart) {
  LauncherTree tree;
  SetIniValue(tree.ini, "#seperate_savegames", "off");
  tree.WriteIni();
  WriteFile(tree.Game("HHCD/SAVEGAME.001"), "s");
  RunResult result = RunLauncher(tree, {.script = {"key c", "wait 30", "key n"}});  // normal on the side screen
  EXPECT_EQ(result.status, 0) << result.out << result.err;
  EXPECT_TRUE(fs::exists(tree.Game("HHCD/SAVEGAME.001")));
}

TEST(StartUp, SwapFilesAndFilesWithoutExtensionAreCleanedUpInBothVersionDirectories) {
  LauncherTree tree;
  for (const char* file : {"HHCD/A.SWP", "HHCD/NOEXT", "HH/B.SWP", "HH/TEMP"}) WriteFile(tree.Game(file), "x");
  WriteFile(tree.Game("HH/KEEP.DAT"), "x");
  RunResult result = RunLauncher(tree, {.script = kChooseCdRom});
  EXPECT_EQ(result.status, 0) << result.out << result.err;
  for (const char* file : {"HHCD/A.SWP", "HHCD/NOEXT", "HH/B.SWP", "HH/TEMP"}) {
    EXPECT_FALSE(fs::exists(tree.Game(file))) << file;
  }
  EXPECT_TRUE(fs::exists(tree.Game("HH/KEEP.DAT")));
  EXPECT_TRUE(fs::exists(tree.Game("HH/H&H.EXE")));
}

}  // namespace
