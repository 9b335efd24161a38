// The start-up sequence through the real launcher: missing files, the leftover and driver questions,
// the clean-up of the version directories. The default screens then launch, so a run that goes on
// ends with exit code 0 and the launch variant of ZANTOLIX.BAT. One table: each case is a game tree,
// the keys and options of the run, and what the run shows and leaves.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core_launcher_run.h"
#include "game_tree_fixture.h"
#include "support/session_fixture.h"

namespace {

using namespace test_support;

const std::string kBannerLine = " ZANTOLIX - HARROW & HOLD Launchingprogram by Kestavar - Version 3.02 ";
const std::string kHardDiskGameLine = "h&h.exe -cd\\hh ";

std::string GameLine(const LauncherTree& tree) {
  std::vector<std::string> lines = CrLfLines(ReadFile(tree.program / "ZANTOLIX.BAT"));
  return lines.size() > 5 ? lines[5] : "";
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

struct StartUpCase {
  std::string name;
  std::vector<std::pair<std::string, std::string>> ini = {};  // ZANTOLIX.INI values set before the run
  std::vector<std::string> removed = {};                      // program files removed before the run
  std::vector<std::string> gameFiles = {};  // files made below D: before the run, each holding its name
  std::vector<std::string> script = {};
  std::vector<std::string> options = {};  // of hostdos run
  int status = 0;
  std::vector<std::string> lines = {};        // shown in this order
  std::vector<std::string> notShown = {};     // texts the run never shows
  std::vector<std::string> gone = {};         // files below D: that the run deleted
  std::vector<std::string> kept = {};         // files below D: still there after the run
  std::vector<std::string> programGone = {};  // program files absent after the run
  std::string gameLine = {};                  // ZANTOLIX.BAT's game line, when it is checked
};

std::vector<std::string> MissingFileLines(const std::string& name) {
  return {"ERROR:", "", " ■ Error in ZANTOLIX directory.", "   The " + name + " file cannot be found.", ""};
}

StartUpCase MissingProgramFile(std::vector<std::string> missing) {
  std::string named = missing.front();
  std::string name = "TheFirstMissingProgramFileIsNamed_" + named;
  name[name.find('.')] = '_';
  return {.name = name, .removed = std::move(missing), .status = 100, .lines = MissingFileLines(named)};
}

const std::vector<std::string> kMissionsQuestion = {" ■ SinglePlayer-missions exist in your CD-ROM version directory.",
                                                    "   Continuing will delete them.", "",
                                                    "   Do you wish to continue? "};

StartUpCase LeftoverMissionsStayAfterANo(const std::string& no, const std::string& label) {
  return {.name = "LeftoverMissionsStayAfterANo_" + label,
          .gameFiles = {"HHCD/SCG01EA.INI"},
          .script = Keys({no}),
          .status = 100,
          .kept = {"HHCD/SCG01EA.INI"},
          .programGone = {"HHCRASH.HHX"}};
}

// Copies of a collection's files left in the version directory go without a question, however many
// there are: the listing holds 64 names at a time.
StartUpCase LeftoverCopiesThatACollectionHoldsAllGoWithoutAQuestion() {
  StartUpCase c{.name = "LeftoverCopiesThatACollectionHoldsAllGoWithoutAQuestion",
                .script = kChooseCdRom,
                .notShown = {"SinglePlayer-missions exist"}};
  for (int i = 0; i < 150; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "SCG%03dEA.INI", i);
    c.gameFiles.push_back(std::string("HH/SINGLE/COLL1/") + name);
    c.gameFiles.push_back(std::string("HHCD/") + name);
    c.gone.push_back(std::string("HHCD/") + name);
    c.kept.push_back(std::string("HH/SINGLE/COLL1/") + name);
  }
  return c;
}

const std::vector<std::string> kMissingMapCollectionQuestion = {
    " ■ Error in ZANTOLIX.INI.",
    "   The specified default multiplayer map collection could not be found.",
    "   Continuing without picking another will result in no collection.",
    "",
    "   Do you wish to pick another later? ",
    ""};

const std::vector<std::string> kAutostartCdQuestion = {
    " ■ Error in ZANTOLIX.INI.", "   You have AutoStart set to CD but CDROM-driver is not loaded.",
    "   Continuing will force HardDisk game.", "", "   Do you wish to continue? "};

StartUpCase NoDriverNoHardDiskVersion(const std::string& autostart) {
  return {.name = "WithoutCdRomDriverAndHardDiskVersionError12EndsTheRun_" + autostart,
          .ini = {{"#autostart", autostart}, {"#harddisk-version_path", ""}},
          .options = {"--cdrom", "no"},
          .status = 100,
          .lines = {"ERROR:", "", " ■ CDROM-driver is not loaded.", ""}};
}

const std::vector<std::string> kCleanedUp = {"HHCD/A.SWP", "HHCD/NOEXT", "HH/B.SWP", "HH/TEMP"};

const std::vector<StartUpCase> kCases = {
    {.name = "WithoutAMouseDriverError1EndsTheRun",
     .removed = {"ZANTOLIX.INI"},  // no later step runs
     .options = {"--mouse", "no"},
     .status = 100,
     .lines = {kBannerLine, "ERROR:", "", " ■ Mouse or Mouse-driver not installed.", ""},
     .notShown = {"ZANTOLIX.INI"}},
    MissingProgramFile({"ZANTOLIX.INI", "SINGLCOL.DES"}),
    MissingProgramFile({"ZANTOLIX.SYS", "GAMEDATS.DES"}),
    MissingProgramFile({"GAMEDATS.DES"}),
    MissingProgramFile({"MULTICOL.DES", "ZANTOLIX.BAT"}),
    MissingProgramFile({"SINGLCOL.DES"}),
    {.name = "LeftoverMissionsAreDeletedAfterAYes",
     .gameFiles = {"HHCD/SCG01EA.INI", "HHCD/SCB01EA.BIN"},
     .script = Keys({"x", "y", "c"}),
     .lines = kMissionsQuestion,
     .gone = {"HHCD/SCG01EA.INI", "HHCD/SCB01EA.BIN"}},
    LeftoverMissionsStayAfterANo("n", "n"),
    LeftoverMissionsStayAfterANo("N", "CapitalN"),
    LeftoverMissionsStayAfterANo("-", "Minus"),
    LeftoverMissionsStayAfterANo("Esc", "Esc"),
    LeftoverMissionsStayAfterANo("Alt+X", "AltX"),
    LeftoverCopiesThatACollectionHoldsAllGoWithoutAQuestion(),
    {.name = "LeftoverMissionsOnTheHardDiskAreAskedAboutAsHarddisk",
     .gameFiles = {"HH/SCB02EA.BIN"},
     .script = Keys({"Y", "c"}),
     .lines = {" ■ SinglePlayer-missions exist in your Harddisk version directory."},
     .notShown = {"CD-ROM version directory"},
     .gone = {"HH/SCB02EA.BIN"}},
    {.name = "WithTheNormalMissionsLeftoversAreLeftAlone",
     .ini = {{"#autouse_singleplayermission_collection", "normal"}},
     .gameFiles = {"HHCD/SCG01EA.INI"},
     .script = kChooseCdRom,
     .notShown = {"ERROR:"},
     .kept = {"HHCD/SCG01EA.INI"}},
    {.name = "AMissingFixedMapCollectionAsksAndGoesOnAfterAYes",
     .ini = {{"#autouse_multiplayermap_collection", "7"}},
     .script = Keys({"y", "c"}),
     .lines = kMissingMapCollectionQuestion},
    {.name = "AMissingFixedMapCollectionAsksAndGoesOnAfterANo",
     .ini = {{"#autouse_multiplayermap_collection", "7"}},
     .script = Keys({"n", "c"}),
     .lines = kMissingMapCollectionQuestion},
    {.name = "APresentFixedMapCollectionIsNoQuestion",
     .ini = {{"#autouse_multiplayermap_collection", "2"}},
     .script = kChooseCdRom,
     .notShown = {"ERROR:"}},
    {.name = "AutostartCdWithoutCdRomDriverOffersTheHardDiskVersion",
     .ini = {{"#autostart", "cd"}},
     .script = Keys({"a", "Enter", "y"}),
     .options = {"--cdrom", "no"},
     .lines = kAutostartCdQuestion,
     .gameLine = kHardDiskGameLine},
    {.name = "AutostartCdWithoutCdRomDriverEndsAfterANo",
     .ini = {{"#autostart", "cd"}},
     .script = Keys({"n"}),
     .options = {"--cdrom", "no"},
     .status = 100},
    NoDriverNoHardDiskVersion("cd"),
    NoDriverNoHardDiskVersion("pick"),
    // The version screen offers the hard-disk version alone and starts with the focus on it.
    {.name = "PickWithoutCdRomDriverGoesToTheHardDiskVersionWithoutAQuestion",
     .script = Keys({"Enter"}),
     .options = {"--cdrom", "no"},
     .notShown = {"ERROR:"},
     .gameLine = kHardDiskGameLine},
    {.name = "StraySavegamesAreDeletedAfterAYes",
     .gameFiles = {"HHCD/SAVEGAME.001", "HH/SAVEGAME.002"},
     .script = Keys({"y", "y", "c"}),
     .lines = {" ■ Savegames exist in your CD-ROM version directory.",
               "   Recommended: Exit and move savegames to their rightful directories.",
               "   Continuing will delete them.", "", "   Do you wish to continue? ", "",
               " ■ Savegames exist in your HardDisk version directory."},
     .gone = {"HHCD/SAVEGAME.001", "HH/SAVEGAME.002"}},
    {.name = "StraySavegamesInADirectorySharedByBothVersionsAreAskedAboutOnce",
     .ini = {{"#harddisk-version_path", "\\hhcd"}},
     .gameFiles = {"HHCD/SAVEGAME.001"},
     .script = Keys({"n"}),
     .status = 100,
     .lines = {" ■ Savegames exist in your CD-ROM version directory."},
     .notShown = {"HardDisk version directory"},
     .kept = {"HHCD/SAVEGAME.001"}},
    {.name = "SavegamesAreNotCheckedWhenTheyAreNotKeptApart",
     .ini = {{"#seperate_savegames", "off"}},
     .gameFiles = {"HHCD/SAVEGAME.001"},
     .script = {"key c", "wait 30", "key n"},  // normal on the side screen
     .kept = {"HHCD/SAVEGAME.001"}},
    {.name = "SwapFilesAndFilesWithoutExtensionAreCleanedUpInBothVersionDirectories",
     .gameFiles = {"HHCD/A.SWP", "HHCD/NOEXT", "HH/B.SWP", "HH/TEMP", "HH/KEEP.DAT"},
     .script = kChooseCdRom,
     .gone = kCleanedUp,
     .kept = {"HH/KEEP.DAT", "HH/H&H.EXE"}},
};

void PrintTo(const StartUpCase& c, std::ostream* out) { *out << c.name; }

class StartUp : public ::testing::TestWithParam<StartUpCase> {};

TEST_P(StartUp, ShowsAndLeavesWhatTheCaseSays) {
  const StartUpCase& c = GetParam();
  LauncherTree tree;
  for (const auto& [key, value] : c.ini) SetIniValue(tree.ini, key, value);
  if (!c.ini.empty()) tree.WriteIni();
  for (const std::string& name : c.removed) fs::remove(tree.program / name);
  for (const std::string& file : c.gameFiles) WriteFile(tree.Game(file), fs::path(file).filename().string());

  RunResult result = RunLauncher(tree, {.script = c.script, .options = c.options});

  EXPECT_EQ(result.status, c.status) << result.out << result.err;
  EXPECT_TRUE(HasLinesInOrder(result.out, c.lines)) << result.out;
  for (const std::string& text : c.notShown) EXPECT_EQ(result.out.find(text), std::string::npos) << text;
  for (const std::string& file : c.gone) EXPECT_FALSE(fs::exists(tree.Game(file))) << file;
  for (const std::string& file : c.kept) EXPECT_TRUE(fs::exists(tree.Game(file))) << file;
  for (const std::string& name : c.programGone) EXPECT_FALSE(fs::exists(tree.program / name)) << name;
  if (!c.gameLine.empty()) {
    EXPECT_EQ(GameLine(tree), c.gameLine);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, StartUp, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<StartUpCase>& info) { return info.param.name; });

}  // namespace
