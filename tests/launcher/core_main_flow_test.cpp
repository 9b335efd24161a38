// The run mode and the screen levels as the default screens answer them, through the real launcher.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "config/settings.h"
#include "core/main_flow.h"
#include "core_child_run.h"
#include "core_launcher_run.h"
#include "core_recorder.h"
#include "game_tree_fixture.h"
#include "screen_run_outcome.h"
#include "session/session_environment.h"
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
  RunResult result = RunLauncher(tree, {.script = {"key g"}});  // gdi on the side screen
  ASSERT_EQ(result.status, 0) << result.out << result.err;
  std::vector<std::string> lines = CrLfLines(ReadFile(tree.program / "ZANTOLIX.BAT"));
  ASSERT_EQ(lines.size(), 21u);
  EXPECT_EQ(lines[5], "h&h.exe ");
  EXPECT_EQ(lines[6], "zantolix.exe printbar C:\\ZANTOLIX GDI cd D:\\");
}

// Back paths of the first screens: each screen shown again decides anew whether it is needed, so
// with the version fixed the flow goes straight back to the screen after the version screen.
TEST(MainFlow, BackReturnsToTheFirstScreenThatIsShown) {
  struct Case {
    const char* name;
    std::string autostart;
    std::vector<std::string> script;
    std::string outcome;
  };
  const Case cases[] = {
      // The side screen's back is acted on once: its letter does not reach the screen shown next.
      {"side screen, hard-disk version fixed", "hd", {"key b", "wait 30", "key g"}, "GDI hd"},
      // A key read in the pass that acted on back is dropped, not acted on by the screen shown next.
      {"side screen, a key right after back", "hd", {"key b", "key g", "wait 30", "key u"}, "UNT hd"},
      {"side screen, version picked",
       "pick",
       {"key h", "wait 30", "key b", "wait 30", "key c", "wait 30", "key n", "wait 30", "key g"},
       "GDI cd"},
      {"movie offer, CD-ROM version fixed", "cd", {"key b", "wait 30", "key n", "wait 30", "key g"}, "GDI cd"},
      {"movie offer, version picked",
       "pick",
       {"key c", "wait 30", "key b", "wait 30", "key h", "wait 30", "key g"},
       "GDI hd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LauncherTree tree;
    WriteFile(tree.Game("HHCD/HHMOVIES.ZIP"), "the movies");
    SetIniValue(tree.ini, "#autostart", c.autostart);
    SetIniValue(tree.ini, "#autouse_game.dat", "1");
    tree.WriteIni();
    EXPECT_EQ(RunOutcome(tree, RunLauncher(tree, {.script = c.script})), c.outcome);
  }
}

// The multiplayer level's file work for a fixed map collection, with a recording interpreter.
class MultiplayerMapsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLaunchSettings();
    session.Mount('C', c.path(), true);
    session.Mount('D', d.path());
    for (const char* dir : {"HH", "HHCD", "MULTI/COLL07"}) fs::create_directories(d / dir);
    session.state().display.mode = 0x13;
    InstallRecordingInterpreter(session, c.path());
  }
  void TearDown() override { hostdos::SetDosVariable("COMSPEC", ""); }

  // Runs `step` with the settings of a fixed collection as `configure` changes them; the tails given
  // to the interpreter.
  std::vector<std::string> Tails(void (*configure)(), void (*step)()) {
    fs::remove(c / "tails.log");
    static void (*chosenConfigure)();
    static void (*chosenStep)();
    chosenConfigure = configure;
    chosenStep = step;
    EXPECT_EQ(RunInChild([] {
                LaunchSettingsRecord& s = LaunchSettings;
                s.gameDrive = 'd';
                s.cdromDir = "\\hhcd";
                s.harddiskDir = "\\hh";
                s.multiCollectionDir = "\\multi";
                s.multiCollection = "07";
                s.autouseMultiCollection = 1;
                s.version = CdRom;
                s.compressMultiMaps = Off;
                chosenConfigure();
                chosenStep();
              }).exitCode,
              kReturnedFromBody);
    return RecordedTails(c.path());
  }

  InProcessSession session;
  TempDir c, d;
};

using TailList = std::vector<std::string>;

TEST_F(MultiplayerMapsTest, TheFixedCollectionIsCopiedOrUnpackedIntoTheVersionDirectory) {
  struct Case {
    const char* name;
    void (*configure)();
    TailList tails;
  };
  const Case cases[] = {
      {"copied, the number as written", [] {}, {"/c copy d:\\multi\\coll07 d:\\hhcd | sort > nul"}},
      {"unpacked on the hard disk",
       [] {
         LaunchSettings.compressMultiMaps = On;
         LaunchSettings.version = HardDisk;
       },
       {"/c pkunzip.exe d:\\multi\\coll07\\hhmaps d:\\hh | sort > nul"}},
      {"normal maps", [] { LaunchSettings.multiCollection = "0"; }, {}},
      {"a number kept in one byte: 256 is 0", [] { LaunchSettings.multiCollection = "256"; }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Tails(c.configure, PutFixedMapCollectionInPlace), c.tails);
  }
}

TEST_F(MultiplayerMapsTest, BackOnTheSetupDeletesTheMapsWhereTheyLie) {
  struct Case {
    const char* name;
    std::vector<const char*> maps;
    void (*configure)();
    TailList tails;
  };
  const TailList hardDisk = {"/c attrib -h -r d:\\hh\\scm*.*", "/c del d:\\hh\\scm*.* | sort > nul"};
  const TailList cdrom = {"/c attrib -h -r d:\\hhcd\\scm*.*", "/c del d:\\hhcd\\scm*.* | sort > nul"};
  const Case cases[] = {
      {"CD-ROM version", {"HHCD/SCM01EA.INI"}, [] {}, cdrom},
      {"hard-disk version",
       {"HH/SCM01EA.INI", "HHCD/SCM02EA.INI"},
       [] { LaunchSettings.version = HardDisk; },
       hardDisk},
      {"hard-disk version, maps only in the CD-ROM directory",
       {"HHCD/SCM01EA.INI"},
       [] { LaunchSettings.version = HardDisk; },
       cdrom},
      {"no maps", {}, [] {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* dir : {"HH", "HHCD"}) {
      for (const auto& entry : fs::directory_iterator(d / dir)) fs::remove(entry.path());
    }
    for (const char* map : c.maps) WriteFile(d / map, "m");
    EXPECT_EQ(Tails(c.configure, RemoveMultiplayerMaps), c.tails);
  }
}

}  // namespace
